# The variable-dot lanes have an SSE2 and an AVX2 copy, chosen at run time: on an AVX2 machine the
# tests above run the AVX2 copy, and this run holds the SSE2 copy to the same outputs.
add_test(NAME halftone_se1_sse2_lanes
         COMMAND ${PRN_TEST_TARGET} --gtest_filter=KernelIdentity.*:VdsDiffusion.*:VdsRoutines.*)
set_tests_properties(halftone_se1_sse2_lanes PROPERTIES ENVIRONMENT PRN_VDS_NO_AVX2=1 LABELS ${rel}
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
