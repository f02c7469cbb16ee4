# The ticket fixtures are read with the stand-in host's ticket parser (prnhost_tickets).
# The family tests decode their output with the stream decoder, load the stand-in linearization
# and debug-output libraries from the stand-in folder, and use the failing linearization
# libraries of the halftoner-core tests for the light-ink query.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE prndecode prnhost_tickets)
foreach(dep kln_stub dbgout_stub kln_no_entry kln_empty_table)
  add_dependencies(${PRN_TEST_TARGET} ${dep})
endforeach()
target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
  PRN_STUB_DIR="${CMAKE_BINARY_DIR}/stubs"
  PRN_TEST_LIB_DIR="${CMAKE_BINARY_DIR}/test_libs")
