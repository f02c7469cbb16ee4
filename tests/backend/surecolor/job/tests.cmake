# Whole SC-S30600 jobs through the job driver: the stand-in HTM2 library served from memory, the
# fixture ticket read with the stand-in host's parser, the stand-in linearization library loaded
# from the stand-in folder.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE htm2_stub_core epmc_stub_core prndecode prnhost_tickets)
foreach(dep kln_stub dbgout_stub)
  add_dependencies(${PRN_TEST_TARGET} ${dep})
endforeach()
target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
  PRN_STUB_DIR="${CMAKE_BINARY_DIR}/stubs"
  PRN_TEST_LIB_DIR="${CMAKE_BINARY_DIR}/test_libs")
