# The ticket fixtures are read with the stand-in host's ticket parser (prnhost_tickets).
# Whole jobs of the host-weaving families: the stream decoder checks the output against the
# planes the debug-output stand-in dumps; the stand-in libraries come from the stand-in folder.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE prndecode prnhost_tickets)
foreach(dep kln_stub dbgout_stub)
  add_dependencies(${PRN_TEST_TARGET} ${dep})
endforeach()
target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
  PRN_STUB_DIR="${CMAKE_BINARY_DIR}/stubs"
  PRN_TEST_LIB_DIR="${CMAKE_BINARY_DIR}/test_libs")
