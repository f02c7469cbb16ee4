# Bindings of several jobs at once against the stand-in HTM2 library served from memory.
target_link_libraries(${PRN_TEST_TARGET} PRIVATE htm2_stub_core)
