# The stand-in contone plug-ins the loader tests copy into their plug-in folders.
if(TARGET contone_stub)
  add_dependencies(${PRN_TEST_TARGET} contone_stub contone_stub_no_resetjob contone_stub_no_bandout2)
  target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
    PRN_CONTONE_STUB="$<TARGET_FILE:contone_stub>"
    PRN_CONTONE_STUB_NO_RESETJOB="$<TARGET_FILE:contone_stub_no_resetjob>"
    PRN_CONTONE_STUB_NO_BANDOUT2="$<TARGET_FILE:contone_stub_no_bandout2>")
endif()
target_include_directories(${PRN_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tools)
# The whole-job tests read their fixture tickets through the stand-in host's loader and run the
# stand-in linearization library.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE prndecode prnhost_tickets)
foreach(dep kln_stub dbgout_stub)
  if(TARGET ${dep})
    add_dependencies(${PRN_TEST_TARGET} ${dep})
  endif()
endforeach()
target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
  PRN_STUB_DIR="${CMAKE_BINARY_DIR}/stubs"
  PRN_TEST_LIB_DIR="${CMAKE_BINARY_DIR}/test_libs")
