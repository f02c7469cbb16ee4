#!/usr/bin/env bash
# Builds the module, the stand-in host and libraries and the decoder, lays out the stand-in
# application folder build/release/stubs (every contone model's plug-in files and the SureColor
# halftone library under the names the module looks for: tools/appfolder), then prints the
# built-in test page on the default model (Stylus Pro 4000) into out/job.prn. Extra arguments go
# to prnhost (see tools/prnhost); the tickets of examples/ run the same way.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRN_BUILD_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target prnbase_module prnhost kln_stub dbgout_stub \
  contone_stub ephr_stub epmc_stub prndecode_cli app_folder model_table
mkdir -p out
exec build/release/tools/prnhost/prnhost --module build/release/libprnbase.so --out out/job.prn "$@"
