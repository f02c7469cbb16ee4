# The ticket fixtures are read with the stand-in host's ticket parser.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE prnhost_tickets)
