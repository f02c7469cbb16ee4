# The module as the host loads it, and a test-only build of it with a recording back-end.
add_library(prn_test_module SHARED ${CMAKE_CURRENT_LIST_DIR}/test_backend_module.cpp)
target_link_libraries(prn_test_module PRIVATE ${PRN_WHOLE_MODULE})
add_dependencies(prn_test_module ${PRN_LAYER_TARGETS})
target_link_options(prn_test_module PRIVATE
  "-Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/module_exports.map" ${PRN_NO_UNDEFINED})
add_dependencies(${PRN_TEST_TARGET} prn_test_module prnbase_module)
target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
  PRN_MODULE_PATH="$<TARGET_FILE:prnbase_module>"
  PRN_TEST_MODULE_PATH="$<TARGET_FILE:prn_test_module>")
