#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the command-line export against ImageMagick doing the same job, side by side.
#
# Builds a Release tree with the benchmarks, draws a photo-like 1206x2622 screenshot and a phone
# bezel, registers the bezel in a throw-away library, then alternates
#   shotmount --export shot.png --size 1320x2868 --background 'gradient:#3355ee,#aa44cc,90'
# with the ImageMagick command that composites the same screenshot into the screen window under
# the bezel, centred on a 1320x2868 gradient, written as an 8-bit PNG. Prints the medians, the
# ratio ImageMagick / ours, both output sizes, the peak memory of both and the floor (decoding the
# two inputs and encoding the result with our codecs, in one process).
#
# Usage: bench/compare.sh [rounds]          (default 9; MAGICK=/path/to/convert to pick one)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-9}"
build="$root/build/bench"
magick="${MAGICK:-/usr/bin/convert}"
[[ -x "$magick" ]] || magick="$(command -v convert)"
canvas_w=1320
canvas_h=2868

"$root/scripts/install-deps" packages.txt bench-packages.txt
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHOTMOUNT_BENCH=ON -DSHOTMOUNT_TESTS=OFF >/dev/null
cmake --build "$build" --target shotmount export_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=offscreen
in="$work/in"

read -r _ bw bh _ sx sy sw sh < <("$build/bin/export_bench" --write-inputs "$in")
read -r shot_w shot_h < <(identify -format '%w %h\n' "$in/shot.png")

# Where the bezel and the fitted screenshot land on the canvas, as the export places them.
read -r bezel_geometry shot_geometry < <(awk -v W=$canvas_w -v H=$canvas_h -v bw="$bw" -v bh="$bh" \
    -v sx="$sx" -v sy="$sy" -v sw="$sw" -v sh="$sh" -v iw="$shot_w" -v ih="$shot_h" '
    function round(v) { return v < 0 ? -int(-v + 0.5) : int(v + 0.5) }
    BEGIN {
        s = W / bw < H / bh ? W / bw : H / bh
        ox = (W - bw * s) / 2; oy = (H - bh * s) / 2
        k = (sw / iw < sh / ih ? sw / iw : sh / ih) * s
        dw = iw * k; dh = ih * k
        cx = ox + (sx + sw / 2) * s; cy = oy + (sy + sh / 2) * s
        printf "%dx%d!+%d+%d %dx%d!+%d+%d\n", round(bw * s), round(bh * s), round(ox), round(oy),
               round(dw), round(dh), round(cx - dw / 2), round(cy - dh / 2)
    }')

ours=("$build/bin/shotmount" --export "$in/shot.png" --size "${canvas_w}x${canvas_h}"
      --background 'gradient:#3355ee,#aa44cc,90' --output "$work/ours.png")
theirs=("$magick" -size "${canvas_w}x${canvas_h}" 'gradient:#3355ee-#aa44cc'
        \( "$in/shot.png" -resize "${shot_geometry%%+*}" \) -geometry "+${shot_geometry#*+}" -composite
        \( "$in/Bench Phone.png" -resize "${bezel_geometry%%+*}" \) -geometry "+${bezel_geometry#*+}" -composite
        -depth 8 "$work/theirs.png")
milliseconds() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -1; } # maximum resident set, KiB

"${ours[@]}" >/dev/null && "${theirs[@]}" # warm the file cache and check that both run
ours_ms=()
theirs_ms=()
for ((i = 0; i < rounds; ++i)); do
    ours_ms+=("$(milliseconds "${ours[@]}")")
    theirs_ms+=("$(milliseconds "${theirs[@]}")")
done
ours_median=$(median "${ours_ms[@]}")
theirs_median=$(median "${theirs_ms[@]}")

floor_ms=$("$build/bin/export_bench" --inputs "$in" --result "$work/ours.png" --benchmark_repetitions="$rounds" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ { printf "%.0f", $3 }')

ours_bytes=$(stat -c %s "$work/ours.png")
theirs_bytes=$(stat -c %s "$work/theirs.png")
# ImageMagick's encoder on our very pixels: the like-for-like measure of compression.
"$magick" "$work/ours.png" -depth 8 "$work/ours-by-magick.png"
same_pixels_bytes=$(stat -c %s "$work/ours-by-magick.png")
ours_peak=$(peak "${ours[@]}")
theirs_peak=$(peak "${theirs[@]}")
pngcheck -q "$work/ours.png" >/dev/null 2>&1 && valid=yes || valid=NO

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "rounds: $rounds, cores: $(nproc), ImageMagick: $("$magick" -version | head -1 | cut -d' ' -f2-3)"
echo "ours:        median ${ours_median} ms   (runs: ${ours_ms[*]})"
echo "ImageMagick: median ${theirs_median} ms   (runs: ${theirs_ms[*]})"
echo "speed:       ImageMagick / ours = $(ratio "$theirs_median" "$ours_median")   (target >= 4)"
echo "floor:       ${floor_ms} ms (decode both inputs + encode the result); ours / floor = $(ratio "$ours_median" "$floor_ms")   (target <= 1.5)"
echo "size:        ours ${ours_bytes} B, ImageMagick ${theirs_bytes} B; ours / ImageMagick = $(ratio "$ours_bytes" "$theirs_bytes")   (target <= 1.10)"
echo "             ImageMagick re-encoding our pixels: ${same_pixels_bytes} B; ours / that = $(ratio "$ours_bytes" "$same_pixels_bytes")"
echo "peak memory: ours ${ours_peak} KB, ImageMagick ${theirs_peak} KB"
echo "our output passes pngcheck: $valid"
