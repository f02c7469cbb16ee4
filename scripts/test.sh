#!/usr/bin/env bash
# Builds the concurrency tests (locks, events, semaphores, the pool, the contone plug-in cache, the
# vendor bundle cache, the halftone channel threads of the ink-set and screening routines) with
# ThreadSanitizer and runs them;
# then builds the module, the tools and every test with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRN_SANITIZE=thread -DPRN_WERROR=ON -DPRN_BUILD_BENCH=OFF
cmake --build build/tsan -j "$jobs" --target test_foundation_threads test_backend_contone_threads \
  test_backend_surecolor_threads test_halftone_inkset test_halftone_se1_threads
ctest --test-dir build/tsan --output-on-failure -j "$jobs" \
  -L '^(foundation/threads|backend/contone/threads|backend/surecolor/threads|halftone/inkset|halftone/se1/threads)$'

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRN_SANITIZE=address,undefined -DPRN_WERROR=ON
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
