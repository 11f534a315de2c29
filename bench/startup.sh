#!/usr/bin/env bash
# Start-up of the wizard against the smallest Qt dialog program: they are run
# in turn N times, each ending as soon as its window has painted itself
# (--quit-when-shown). Reports the median wall time from process start to
# exit, the median peak resident memory, and mirevo's ratios to the yardstick.
# The yardstick also runs with a Japanese button text, which shows what the
# Japanese font alone costs.
#
#   bench/startup.sh [-n RUNS] [--offscreen] [BUILD_DIR]
#
# Runs on a private Xvfb server when one is installed (the real X11 path), on
# Qt's offscreen platform otherwise or with --offscreen. Target: at most 1.10
# times the Japanese yardstick's time and memory (the plain one is shown for
# what the Japanese font costs).
set -euo pipefail

runs=21
platform=auto
build_dir=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        --offscreen) platform=offscreen; shift ;;
        -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
        *) build_dir="$1"; shift ;;
    esac
done
here="$(cd "$(dirname "$0")" && pwd)"
build_dir="${build_dir:-$here/../build}"
mirevo="$build_dir/mirevo"
yardstick="$build_dir/bench/minimal_dialog"
for program in "$mirevo" "$yardstick"; do
    if [[ ! -x "$program" ]]; then
        echo "startup.sh: $program is missing: build the targets mirevo and minimal_dialog" >&2
        exit 1
    fi
done
if [[ ! -x /usr/bin/time ]]; then
    echo "startup.sh: GNU time (/usr/bin/time) is needed for the peak memory" >&2
    exit 1
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

if [[ "$platform" == auto ]] && command -v Xvfb >/dev/null; then
    display=$((100 + RANDOM % 800))
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        [[ -e "/tmp/.X11-unix/X$display" ]] && break
        sleep 0.1
    done
    export DISPLAY=":$display"
    export QT_QPA_PLATFORM=xcb
    platform="xcb on Xvfb $DISPLAY"
else
    export QT_QPA_PLATFORM=offscreen
    platform=offscreen
fi
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One run of a program with its arguments: prints "<nanoseconds> <peak RSS in KiB>".
measure() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/rss" "$@" --quit-when-shown >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$((end - start)) $(tail -n 1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the file cache for both before counting.
measure "$yardstick" >/dev/null
measure "$mirevo" >/dev/null
: >"$work/yardstick"
: >"$work/japanese"
: >"$work/mirevo"
for _ in $(seq "$runs"); do
    measure "$yardstick" >>"$work/yardstick"
    measure "$mirevo" >>"$work/mirevo"
    measure "$yardstick" --japanese >>"$work/japanese"
done

# Median time and memory of one program's runs: "<ns> <KiB>".
medians() { echo "$(cut -d' ' -f1 "$1" | median) $(cut -d' ' -f2 "$1" | median)"; }

{
    echo "minimal_dialog $(medians "$work/yardstick")"
    echo "minimal_dialog_ja $(medians "$work/japanese")"
    echo "mirevo $(medians "$work/mirevo")"
} | awk -v runs="$runs" -v platform="$platform" '
    { name[NR] = $1; t[NR] = $2; r[NR] = $3 }
    END {
        printf "start-up to first paint, median of %d runs (%s)\n", runs, platform
        printf "%-18s %10s %15s\n", "program", "time (ms)", "peak RSS (MiB)"
        for (i = 1; i <= NR; ++i) printf "%-18s %10.1f %15.1f\n", name[i], t[i] / 1e6, r[i] / 1024
        for (i = 1; i <= 2; ++i) {
            tr = t[3] / t[i]; mr = r[3] / r[i]
            if (i == 1) {
                printf "mirevo / %-17s time %.2f  memory %.2f\n", name[i] ":", tr, mr
            } else {
                printf "mirevo / %-17s time %.2f (target <= 1.10) %-6s  memory %.2f (target <= 1.10) %s\n",
                    name[i] ":", tr, (tr <= 1.1 ? "met" : "MISSED"), mr, (mr <= 1.1 ? "met" : "MISSED")
            }
        }
    }'
