# The bindings run against the stand-in libraries: their cores served from memory, and the
# shared objects of <build>/stubs loaded from disk.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE htm2_stub_core epmc_stub_core)
foreach(lib ephr_stub ephr_stub_noEndRepeatMode epmc_stub epmc_stub_noGetSDKInfo)
  add_dependencies(${PRN_TEST_TARGET} ${lib})
  string(TOUPPER ${lib} upper)
  target_compile_definitions(${PRN_TEST_TARGET} PRIVATE PRN_${upper}="$<TARGET_FILE:${lib}>")
endforeach()
