# The stand-in host's library, and the host itself with the modules it runs.
# A build without the tools (the ThreadSanitizer build) has nothing to test here.
if(TARGET prnhost)
  target_link_libraries(${PRN_TEST_TARGET} PRIVATE prnhost_lib prndecode)
  add_dependencies(${PRN_TEST_TARGET} prnhost prnbase_module prn_test_module)
  target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
    PRNHOST_PATH="$<TARGET_FILE:prnhost>"
    PRN_MODULE_PATH="$<TARGET_FILE:prnbase_module>"
    PRN_TEST_MODULE_PATH="$<TARGET_FILE:prn_test_module>")
else()
  set_target_properties(${PRN_TEST_TARGET} PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
