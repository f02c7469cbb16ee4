#!/usr/bin/env bash
# Whole job through the stand-in host: an A4 CMYK page at 1440 x 720 dpi, ticket and TIFF to
# printer file, on the default printer (model 131, variable-dot mode 18). Prints the time, the
# pixel-channels per second and the host's peak memory.
#   bench/whole_job.sh [BUILD_DIR] [RUNS]      (a Release build: cmake -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
runs="${2:-3}"
host="$build/tools/prnhost/prnhost"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/make_page_tiff.py" "$work/a4.tif" 1440 720 >/dev/null
pixels=$((11905 * 8418))
for run in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$host" --image "$work/a4.tif" --quiet \
        --set 'job Output/Prn/Printer/ResolutionX double 1440' \
        --set 'job Output/Input/RipResolutionX double 1440' --out "$work/job.prn" --log "$work/job.log"
    read -r seconds peak <"$work/time"
    awk -v s="$seconds" -v kb="$peak" -v px="$pixels" -v r="$run" \
        'BEGIN { printf "run %d: %.2f s, %.1f M pixel-channels/s, peak %.1f MB\n", r, s, px * 4 / s / 1e6, kb / 1024 }'
done
md5sum "$work/job.prn" | cut -d' ' -f1 | sed 's/^/printer file md5 /'
