# The ready tickets of examples/ through the stand-in host and the decoder of this build, with the
# stand-in application folder laid out (tools/appfolder).
if(TARGET prnhost AND TARGET app_folder AND TARGET prn_model_table)
  add_dependencies(${PRN_TEST_TARGET} prnhost prnbase_module prndecode_cli app_folder)
  target_link_libraries(${PRN_TEST_TARGET} PRIVATE prn_model_table)
  target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
    PRNHOST_PATH="$<TARGET_FILE:prnhost>"
    PRN_MODULE_PATH="$<TARGET_FILE:prnbase_module>"
    PRNDECODE_PATH="$<TARGET_FILE:prndecode_cli>"
    PRN_EXAMPLES_DIR="${CMAKE_SOURCE_DIR}/examples")
else()
  set_target_properties(${PRN_TEST_TARGET} PROPERTIES EXCLUDE_FROM_ALL TRUE)
endif()
