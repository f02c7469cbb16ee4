# Small linearization libraries that fail in the ways the loader must report, each built as
# "kln.dll" in its own folder; and the stand-in libraries the tests load.
foreach(variant no_entry null_table empty_table)
  add_library(kln_${variant} SHARED ${CMAKE_CURRENT_LIST_DIR}/kln_variants.cpp)
  string(TOUPPER ${variant} upper)
  target_compile_definitions(kln_${variant} PRIVATE KLN_VARIANT_${upper})
  target_include_directories(kln_${variant} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  set_target_properties(kln_${variant} PROPERTIES OUTPUT_NAME kln PREFIX "" SUFFIX ".dll" NO_SONAME ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_libs/kln_${variant})
  add_dependencies(${PRN_TEST_TARGET} kln_${variant})
endforeach()
if(TARGET kln_stub AND TARGET dbgout_stub)
  add_dependencies(${PRN_TEST_TARGET} kln_stub dbgout_stub)
endif()
target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
  PRN_STUB_DIR="${CMAKE_BINARY_DIR}/stubs"
  PRN_TEST_LIB_DIR="${CMAKE_BINARY_DIR}/test_libs"
  KLN_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tools/kln_stub/fixtures")
