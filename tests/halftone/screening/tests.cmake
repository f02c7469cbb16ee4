# A linearization library whose screening entry misbehaves as KLN_SPOT_MODE says, built as
# "kln.dll" in its own folder. The screening loads the library by its bare name, so the tests of
# the library path run in ctest entries of their own with the folder on the library search path;
# in the plain run they skip.
add_library(kln_spot_variant SHARED ${CMAKE_CURRENT_LIST_DIR}/kln_spot_variant.cpp)
target_include_directories(kln_spot_variant PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(kln_spot_variant PROPERTIES OUTPUT_NAME kln PREFIX "" SUFFIX ".dll" NO_SONAME ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test_libs/kln_spot)
add_dependencies(${PRN_TEST_TARGET} kln_spot_variant)
if(TARGET kln_stub)
  add_dependencies(${PRN_TEST_TARGET} kln_stub)
endif()
add_test(NAME halftone_screening_library_variant
  COMMAND ${PRN_TEST_TARGET} --gtest_filter=SpotLibraryVariant.*
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(halftone_screening_library_variant PROPERTIES LABELS halftone/screening TIMEOUT 120
  ENVIRONMENT "LD_LIBRARY_PATH=${CMAKE_BINARY_DIR}/test_libs/kln_spot;PRN_SPOT_LIBRARY=variant")
add_test(NAME halftone_screening_library_stub
  COMMAND ${PRN_TEST_TARGET} --gtest_filter=SpotLibraryStub.*
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(halftone_screening_library_stub PROPERTIES LABELS halftone/screening TIMEOUT 120
  ENVIRONMENT "LD_LIBRARY_PATH=${CMAKE_BINARY_DIR}/stubs;PRN_SPOT_LIBRARY=stub")

# The spot-file reader under libFuzzer, for a bounded time. libFuzzer comes with clang; the
# module's compiler may be another, so the fuzzer is built apart from the module's targets.
find_program(PRN_CLANGXX NAMES clang++ clang++-14 clang++-15 clang++-16)
if(PRN_CLANGXX AND NOT PRN_SANITIZE MATCHES "thread")
  set(fuzz_out ${CMAKE_BINARY_DIR}/fuzz/fuzz_spot_file)
  set(fuzz_sources ${CMAKE_CURRENT_LIST_DIR}/spot_file_fuzz.cpp ${CMAKE_SOURCE_DIR}/src/halftone/screening/spot_file.cpp
                   ${CMAKE_SOURCE_DIR}/src/foundation/file_access.cpp)
  add_custom_command(OUTPUT ${fuzz_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz
    COMMAND ${PRN_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
            -I${CMAKE_SOURCE_DIR}/src -I${CMAKE_SOURCE_DIR}/tests ${fuzz_sources} -o ${fuzz_out}
    DEPENDS ${fuzz_sources} ${CMAKE_SOURCE_DIR}/src/halftone/screening/spot_file.h
            ${CMAKE_SOURCE_DIR}/src/foundation/file_access.h
            ${CMAKE_CURRENT_LIST_DIR}/spot_fuzz_body.h
    COMMENT "Building the spot-file fuzzer" VERBATIM)
  add_custom_target(fuzz_spot_file ALL DEPENDS ${fuzz_out})
  add_test(NAME fuzz_spot_file
    COMMAND ${fuzz_out} -max_total_time=15 -seed=1 -rss_limit_mb=1024 -max_len=4096
            ${CMAKE_BINARY_DIR}/fuzz/corpus_spot_file)
  set_tests_properties(fuzz_spot_file PROPERTIES LABELS halftone/screening TIMEOUT 120
    FIXTURES_REQUIRED spot_fuzz_corpus)
  add_test(NAME fuzz_spot_file_corpus
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz/corpus_spot_file)
  set_tests_properties(fuzz_spot_file_corpus PROPERTIES FIXTURES_SETUP spot_fuzz_corpus LABELS halftone/screening)
endif()
