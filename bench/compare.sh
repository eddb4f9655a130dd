#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times command-line exports side by side with the same jobs done by libvips (through its C API, in
# one process: bench/vips_peer.c) and by ImageMagick, on all cores and on 2.
#
# Two jobs, each a fixture drawn by bench/export_bench:
#   photo   a photo-like 1206x2622 screenshot in the 6.3-inch bezel, centred on a 1320x2868
#           canvas with a vertical gradient (--size 1320x2868 --background gradient:...)
#   flat    a flat interface screenshot of the same size in that bezel at the bezel's own size,
#           transparent around it
# Every round runs, one right after the other: our export with the bezel cache warm, our export
# with the cache emptied first (cold), the libvips peer, ImageMagick, and the floor: decoding both
# inputs (each with the faster of our two PNG decodes) and encoding our output's pixels with our
# encoder in one process, timed inside it (so it has no process start) and as a whole process less
# its reading of our output and its slower decodes (floor process).
# Each round also times the export against a library of 500 bezels beside the same with 1, and
# --list-models five times against each, in pairs. Printed: medians with [min-max] of wall time,
# CPU time (user + system) and peak memory, and the ratios taken round by round.
#
# The build goes to $XDG_CACHE_HOME/shotmount-bench (or SHOTMOUNT_BENCH_BUILD), never into the
# checkout, which may be read-only; everything else lives in a temporary folder.
#
# Usage: bench/compare.sh [rounds]      (default 9; MAGICK=/path/to/convert picks ImageMagick)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-9}"
build="${SHOTMOUNT_BENCH_BUILD:-${XDG_CACHE_HOME:-$HOME/.cache}/shotmount-bench}"
magick="${MAGICK:-/usr/bin/convert}"
[[ -x "$magick" ]] || magick="$(command -v convert)"

"$root/scripts/install-deps" packages.txt bench-packages.txt
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHOTMOUNT_BENCH=ON -DSHOTMOUNT_TESTS=OFF >/dev/null
cmake --build "$build" --target shotmount export_bench >/dev/null
cc -O2 -o "$build/vips_peer" "$root/bench/vips_peer.c" $(pkg-config --cflags --libs vips) -lm
cc -O2 -o "$build/measure" "$root/bench/measure.c"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
in="$work/in" out="$work/out" results="$work/results" cold_cache="$work/cold-cache"
figures="$work/floor-figures"
mkdir -p "$out"
bezel="$build/share/shotmount/Bezels/iPhone 6.3-inch - Black - Portrait.png"
"$build/bin/export_bench" --write-inputs "$in"
read -r bw bh sx sy sw sh < <("$build/bin/export_bench" --write-library "$XDG_DATA_HOME/Pavilo" "$bezel" 1)
"$build/bin/export_bench" --write-library "$work/large/Pavilo" "$bezel" 500 >/dev/null
shot_w=1206 shot_h=2622

# Where the bezel and the fitted screenshot land for ImageMagick, as the export places them.
geometry() { # canvas width, height
    awk -v W="$1" -v H="$2" -v bw="$bw" -v bh="$bh" -v sx="$sx" -v sy="$sy" -v sw="$sw" -v sh="$sh" \
        -v iw="$shot_w" -v ih="$shot_h" '
    function round(v) { return v < 0 ? -int(-v + 0.5) : int(v + 0.5) }
    BEGIN {
        s = W / bw < H / bh ? W / bw : H / bh
        ox = (W - bw * s) / 2; oy = (H - bh * s) / 2
        k = (sw / iw < sh / ih ? sw / iw : sh / ih) * s
        dw = iw * k; dh = ih * k
        cx = ox + (sx + sw / 2) * s; cy = oy + (sy + sh / 2) * s
        printf "%dx%d! +%d+%d %dx%d! +%d+%d\n", round(bw * s), round(bh * s), round(ox), round(oy),
               round(dw), round(dh), round(cx - dw / 2), round(cy - dh / 2)
    }'
}
read -r photo_bezel_size photo_bezel_at photo_shot_size photo_shot_at < <(geometry 1320 2868)
read -r flat_bezel_size flat_bezel_at flat_shot_size flat_shot_at < <(geometry "$bw" "$bh")

photo_ours=("$build/bin/shotmount" --export "$in/photo.png" --model 'iPhone 6.3-inch' --size 1320x2868
            --background 'gradient:#3355ee,#aa44cc,90' --output "$out/photo-ours.png")
flat_ours=("$build/bin/shotmount" --export "$in/flat.png" --model 'iPhone 6.3-inch' --output "$out/flat-ours.png")
photo_libvips=("$build/vips_peer" "$in/photo.png" "$bezel" "$out/photo-vips.png" "$sx" "$sy" "$sw" "$sh"
               1320 2868 3355ee aa44cc)
flat_libvips=("$build/vips_peer" "$in/flat.png" "$bezel" "$out/flat-vips.png" "$sx" "$sy" "$sw" "$sh")
photo_ImageMagick=("$magick" -size 1320x2868 'gradient:#3355ee-#aa44cc'
                   \( "$in/photo.png" -resize "$photo_shot_size" \) -geometry "$photo_shot_at" -composite
                   \( "$bezel" -resize "$photo_bezel_size" \) -geometry "$photo_bezel_at" -composite
                   -depth 8 "$out/photo-magick.png")
flat_ImageMagick=("$magick" -size "${bw}x${bh}" xc:none
                  \( "$in/flat.png" -resize "$flat_shot_size" \) -geometry "$flat_shot_at" -composite
                  "$bezel" -composite -depth 8 "PNG32:$out/flat-magick.png")

# One measured run: "WALL_MS CPU_MS PEAK_KB" appended to the results under a label.
measure() { # label cpus command...
    local label="$1" cpus="$2"
    shift 2
    local line
    # Our export syncs its file, which also waits for whatever the run before left unwritten (the
    # peers do not sync): every run starts with nothing else on its way to the disk.
    sync
    line="$(taskset -c "$cpus" "$build/measure" "$@")" || { echo "failed: $label" >&2; exit 1; }
    echo "$label $line" >>"$results"
}
# The CPUs this shell may use, and the first two of them for the 2-core runs.
all_cpus="$(taskset -pc $$ | sed 's/.*: //')"
two_cpus="$(awk -v list="$all_cpus" 'BEGIN {
    n = split(list, parts, ","); out = ""; count = 0
    for (i = 1; i <= n && count < 2; ++i) {
        m = split(parts[i], r, "-"); last = m > 1 ? r[2] : r[1]
        for (c = r[1]; c <= last && count < 2; ++c) { out = out (count ? "," : "") c; ++count }
    }
    print out }')"

# The data folder holding the library of 1 or of 500 bezels.
library_data() { # bezels
    if [[ "$1" == 500 ]]; then echo "$work/large"; else echo "$XDG_DATA_HOME"; fi
}

round_of() { # set cpus
    local set="$1" cpus="$2" job who
    for job in photo flat; do
        local -n ours_command="${job}_ours"
        measure "$set $job warm" "$cpus" "${ours_command[@]}"
        # A cache folder of its own, so that the other runs' entries stay warm.
        rm -rf "$cold_cache/shotmount/decoded"
        XDG_CACHE_HOME="$cold_cache" measure "$set $job cold" "$cpus" "${ours_command[@]}"
        for who in libvips ImageMagick; do
            local -n peer="${job}_$who"
            measure "$set $job $who" "$cpus" "${peer[@]}"
        done
        measure "$set $job floor-run" "$cpus" "$build/bin/export_bench" --floor "$in/$job.png" "$bezel" \
            "$out/$job-ours.png" "$figures"
        local codecs other wall
        read -r codecs other <"$figures"
        wall="$(tail -1 "$results" | cut -d' ' -f4)"
        echo "$set $job floor $codecs 0 0" >>"$results"
        echo "$set $job floor-process $(awk -v w="$wall" -v r="$other" 'BEGIN { printf "%.1f", w - r }') 0 0" \
            >>"$results"
    done
    local pair library
    for library in 1 500; do
        measure "$set library-$library export" "$cpus" env XDG_DATA_HOME="$(library_data "$library")" \
            "${photo_ours[@]}"
    done
    # A listing's few milliseconds of difference are as large as one run's noise: five pairs of
    # listings a round, each pair run back to back.
    for ((pair = 0; pair < 5; ++pair)); do
        for library in 1 500; do
            measure "$set library-$library list" "$cpus" env XDG_DATA_HOME="$(library_data "$library")" \
                "$build/bin/shotmount" --list-models
        done
    done
}

# Warm every file and the bezel cache, and check that every command runs.
for command in photo_ours flat_ours photo_libvips flat_libvips photo_ImageMagick flat_ImageMagick; do
    declare -n run="$command"
    "${run[@]}" >/dev/null
done
XDG_CACHE_HOME="$cold_cache" "${photo_ours[@]}" >/dev/null
XDG_DATA_HOME="$(library_data 500)" "${photo_ours[@]}" >/dev/null
for ((i = 0; i < rounds; ++i)); do
    round_of all "$all_cpus"
    round_of 2 "$two_cpus"
done

# Medians and ranges of one label's column, and the median of a round-by-round ratio.
stats() { # set job who column
    awk -v key="$1 $2 $3" -v col="$4" '{ label = $1 " " $2 " " $3 } label == key { print $(col + 3) }' "$results" |
        sort -n | awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "-"; exit }
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.0f [%.0f-%.0f]", m, v[1], v[NR] }'
}
paired() { # set job numerator denominator column
    awk -v set="$1" -v job="$2" -v a="$3" -v b="$4" -v col="$5" '
        $1 == set && $2 == job && $3 == a { x[++na] = $(col + 3) }
        $1 == set && $2 == job && $3 == b { y[++nb] = $(col + 3) }
        END { for (i = 1; i <= na && i <= nb; ++i) print x[i] / y[i] }' "$results" |
        sort -n | awk '{ v[NR] = $1 } END {
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%.2f [%.2f-%.2f]", m, v[1], v[NR] }'
}
added() { # set what: median of round-by-round differences 500 - 1, in ms
    awk -v set="$1" -v what="$2" '
        $1 == set && $2 == "library-1" && $3 == what { x[++na] = $4 }
        $1 == set && $2 == "library-500" && $3 == what { y[++nb] = $4 }
        END { for (i = 1; i <= na && i <= nb; ++i) print y[i] - x[i] }' "$results" |
        sort -n | awk '{ v[NR] = $1 } END {
            m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%+.1f ms [%+.1f to %+.1f]", m, v[1], v[NR] }'
}
bytes() { stat -c %s "$out/$1"; }

echo "Shotmount $(git -C "$root" describe --always --dirty 2>/dev/null || echo '?'), $rounds rounds;" \
    "$(nproc) CPUs ($all_cpus), 2-core runs on $two_cpus; libvips $(pkg-config --modversion vips);" \
    "ImageMagick $("$magick" -version | head -1 | cut -d' ' -f3)"
for set in all 2; do
    echo
    [[ "$set" == all ]] && echo "== all CPUs ==" || echo "== 2 CPUs =="
    printf '%-6s %-14s %-20s %-20s %s\n' job run 'wall ms' 'CPU ms' 'peak MiB'
    for job in photo flat; do
        for who in warm cold libvips ImageMagick floor floor-process; do
            name="${who/-/ }"
            [[ "$who" == warm || "$who" == cold ]] && name="ours $who"
            peak="$(awk -v key="$set $job $who" '{ l = $1 " " $2 " " $3 } l == key && $6 > 0 { print $6 / 1024 }' "$results" |
                sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.0f [%.0f-%.0f]", v[int((NR + 1) / 2)], v[1], v[NR]; else print "-" }')"
            cpu="$(stats "$set" "$job" "$who" 2)"
            [[ "$who" == floor* ]] && cpu="-"
            printf '%-6s %-14s %-20s %-20s %s\n' "$job" "$name" "$(stats "$set" "$job" "$who" 1)" "$cpu" "$peak"
        done
    done
    for job in photo flat; do
        echo "$job: libvips / ours wall $(paired "$set" "$job" libvips warm 1), CPU $(paired "$set" "$job" libvips warm 2);" \
            "ImageMagick / ours wall $(paired "$set" "$job" ImageMagick warm 1);" \
            "ours / floor $(paired "$set" "$job" warm floor 1), floor process $(paired "$set" "$job" warm floor-process 1);" \
            "cold / warm $(paired "$set" "$job" cold warm 1)"
    done
    echo "500 bezels instead of 1: export $(added "$set" export), --list-models $(added "$set" list)"
done
echo
for job in photo flat; do
    echo "$job output: ours $(bytes "$job-ours.png") B, libvips $(bytes "$job-vips.png") B, ImageMagick $(bytes "$job-magick.png") B"
done
