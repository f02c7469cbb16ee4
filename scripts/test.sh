#!/usr/bin/env bash
# Builds the module and the tools of scripts/main-job.sh with gcc in Release with warnings as errors;
# builds the concurrency tests (locks, events, semaphores, the pool, the contone plug-in cache, the
# vendor bundle cache, the halftone channel threads of the ink-set and screening routines, the
# planar halftoner's workers) with ThreadSanitizer and runs them;
# then builds the module, the tools, every test and the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer ("undefined" holds clang's function-type check, named here as well), runs
# every test and then every fuzz target for a bounded time (scripts/fuzz.sh).
# The last line says whether every step passed, or which one failed, and the time taken.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
step="setup"
finish() {
  local rc=$?
  local took=$((SECONDS - started))
  local time
  time=$(printf '%dm%02ds' $((took / 60)) $((took % 60)))
  if [ "$rc" -eq 0 ]; then
    echo "test.sh: every step passed in $time"
  else
    echo "test.sh: FAILED at step \"$step\" (exit status $rc) after $time"
  fi
}
trap finish EXIT

step="dependencies"
bash scripts/deps.sh
jobs=$(nproc)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

step="gcc Release build"
# What scripts/main-job.sh builds, with gcc's optimiser warnings as errors: a new user's first build
# stays quiet.
cmake -S . -B build/gcc-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRN_WERROR=ON -DPRN_BUILD_BENCH=OFF
cmake --build build/gcc-release -j "$jobs" --target prnbase_module prnhost kln_stub dbgout_stub \
  contone_stub ephr_stub epmc_stub prndecode_cli app_folder model_table

step="ThreadSanitizer build"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRN_SANITIZE=thread -DPRN_WERROR=ON -DPRN_BUILD_BENCH=OFF
cmake --build build/tsan -j "$jobs" --target test_foundation_threads test_backend_contone_threads \
  test_backend_surecolor_threads test_halftone_inkset test_halftone_core_threads test_halftone_se1_threads \
  test_halftone_screening_planar_threads test_plugin_threads
step="ThreadSanitizer tests"
ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L \
  '^(foundation/threads|backend/contone/threads|backend/surecolor/threads|halftone/inkset|halftone/core/threads|halftone/se1/threads|halftone/screening/planar/threads|plugin/threads)$'

step="AddressSanitizer build"
CC=clang CXX=clang++ cmake -S . -B build/asan-clang -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRN_SANITIZE=address,undefined,function -DPRN_WERROR=ON -DPRN_FUZZ=ON
cmake --build build/asan-clang -j "$jobs"
step="AddressSanitizer tests"
ctest --test-dir build/asan-clang --output-on-failure -j "$jobs"
step="fuzz targets"
bash scripts/fuzz.sh build/asan-clang 10
step="done"
