#!/usr/bin/env bash
# Builds the module and the stand-in host and prints the built-in test page on the default model.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRN_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/tools/prnhost/prnhost ]; then
  mkdir -p out
  exec build/release/tools/prnhost/prnhost --module build/release/libprnbase.so --out out/job.prn "$@"
else
  echo "built everything; the stand-in host (tools/prnhost) is not part of the tree yet"
fi
