# The run-length tests decode through the stream decoder's reader.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE prndecode)
