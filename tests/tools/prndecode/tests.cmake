# The decoder library, and the command for the test that runs it.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE prndecode)
add_dependencies(${PRN_TEST_TARGET} prndecode_cli)
