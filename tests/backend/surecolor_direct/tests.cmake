# The shared test helpers decode streams, build tickets and run jobs with the stand-in libraries.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE prndecode prnhost_tickets)
foreach(dep kln_stub dbgout_stub)
  add_dependencies(${PRN_TEST_TARGET} ${dep})
endforeach()
target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
  PRN_STUB_DIR="${CMAKE_BINARY_DIR}/stubs"
  PRN_TEST_LIB_DIR="${CMAKE_BINARY_DIR}/test_libs")
