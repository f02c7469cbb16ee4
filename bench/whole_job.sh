#!/usr/bin/env bash
# Whole jobs through the stand-in host: an A4 CMYK page at 1440 x 720 dpi (11905 x 8418 pixels),
# ticket and TIFF to printer file, on one thread and by processor count ("HalftoneThreadCount" 0 and
# -1, from the settings file in the job's install folder), for
#   131  the built-in ticket's Stylus Pro 4000, variable-dot mode 18;
#   141  examples/remote-stylus-pro-4880.ticket, the CMYK ink set (mode 77);
#   146  examples/remote-stylus-pro-7900.ticket, eight inks (mode 120).
# Prints each run's wall and processor time (every thread's), pixel-channels per second, the host's
# peak memory and the printer file's checksum, which is the same at every thread count.
#   bench/whole_job.sh [BUILD_DIR] [RUNS] [MODELS]   (a Release build: cmake -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
runs="${2:-3}"
models="${3:-131 141 146}"
host="$build/tools/prnhost/prnhost"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/make_page_tiff.py" "$work/a4.tif" 1440 720 >/dev/null
pixels=$((11905 * 8418))
for run in $(seq "$runs"); do
    for model in $models; do
        case "$model" in
            131) ticket=() ;;
            # The examples' rolls are cut at 300 mm: a little more holds the A4 page and its margins.
            141) ticket=(--ticket "$here/../examples/remote-stylus-pro-4880.ticket"
                         --set 'job Output/Prn/Media/Size/Height double 320') ;;
            146) ticket=(--ticket "$here/../examples/remote-stylus-pro-7900.ticket"
                         --set 'job Output/Prn/Media/Size/Height double 320') ;;
            *) echo "whole_job.sh: no job for model $model" >&2; exit 2 ;;
        esac
        for threads in 0 -1; do
            job="$work/$model.$threads"
            rm -rf "$job"
            mkdir -p "$job"
            printf '[Special]\nHalftoneThreadCount=%s\n' "$threads" >"$job/ZKPrn.ini"
            /usr/bin/time -f "%e %U %S %M" -o "$job/time" "$host" "${ticket[@]}" --image "$work/a4.tif" --quiet \
                --set 'job Output/Prn/Printer/ResolutionX double 1440' \
                --set 'job Output/Input/RipResolutionX double 1440' \
                --out "$job/job.prn" --log "$job/job.log"
            read -r seconds user system peak <"$job/time"
            sum="$(md5sum "$job/job.prn" | cut -c1-12)"
            awk -v s="$seconds" -v u="$user" -v k="$system" -v kb="$peak" -v px="$pixels" -v r="$run" \
                -v m="$model" -v t="$threads" -v sum="$sum" \
                'BEGIN { printf "run %d model %s threads %2s: %6.2f s, processor %6.2f s, %6.1f M pixel-channels/s, peak %6.1f MB, md5 %s\n",
                         r, m, t, s, u + k, px * 4 / s / 1e6, kb / 1024, sum }'
        done
    done
done
