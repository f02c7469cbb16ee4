# Whole jobs through the job driver with the stand-in linearization library, read from the
# ticket fixtures with the stand-in host's parser.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE prnhost_tickets)
add_dependencies(${PRN_TEST_TARGET} kln_stub)
target_compile_definitions(${PRN_TEST_TARGET} PRIVATE PRN_STUB_DIR="${CMAKE_BINARY_DIR}/stubs")
