# The SureColor media tables fill from the stand-in libraries served from memory.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE htm2_stub_core epmc_stub_core)
