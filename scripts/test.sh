#!/usr/bin/env bash
# Builds the module, the tools and the tests with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; then builds the concurrency tests with ThreadSanitizer and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRN_SANITIZE=address,undefined -DPRN_WERROR=ON
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

# Concurrency tests (locks, events, semaphores, the pool) again under ThreadSanitizer.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRN_SANITIZE=thread -DPRN_WERROR=ON -DPRN_BUILD_BENCH=OFF -DPRN_BUILD_TOOLS=OFF
if cmake --build build/tsan --target help | grep -q 'test_foundation_threads'; then
  cmake --build build/tsan -j "$jobs" --target test_foundation_threads
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L 'foundation/threads'
fi
