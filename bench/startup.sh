#!/usr/bin/env bash
# Start-up of the wizard against the smallest Qt dialog program: they are run
# in turn N times, each reporting the moment its window has painted itself and
# then ending (--quit-when-shown). Reports the median wall time from process
# start to that first paint, the median peak resident memory, and mirevo's
# ratios to the yardstick; the median time to the process's exit is shown too.
# The yardstick also runs with a Japanese button text, which shows what the
# Japanese font alone costs, and as the main screen's look-alike
# (--like-main-screen: its size, font, texts and buttons in plain Qt), which
# shows what mirevo adds to what its screen shows.
#
#   bench/startup.sh [-n RUNS] [--offscreen] [BUILD_DIR]
#
# Runs on a private Xvfb server when one is installed (the real X11 path), on
# Qt's offscreen platform otherwise or with --offscreen. Target: at most 1.10
# times the Japanese yardstick's time to first paint and memory (the plain one
# is shown for what the Japanese font costs). The time to exit is not the
# target: it adds how long the display server takes to take the window down,
# which grows with the window's size and says nothing about start-up.
set -euo pipefail

runs=21
platform=auto
build_dir=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        --offscreen) platform=offscreen; shift ;;
        -h|--help) awk 'NR > 1 && !/^#/ { exit } NR > 1 { sub(/^# ?/, ""); print }' "$0"; exit 0 ;;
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

# One run of a program with its arguments: prints "<nanoseconds to the first
# paint> <nanoseconds to exit> <peak RSS in KiB>".
measure() {
    local start end painted
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/rss" "$@" --quit-when-shown >"$work/out" 2>/dev/null
    end=$(date +%s%N)
    painted=$(sed -n 's/^first paint at \([0-9]*\)$/\1/p' "$work/out")
    if [[ -z "$painted" ]]; then
        echo "startup.sh: $1 did not report its first paint" >&2
        exit 1
    fi
    echo "$((painted - start)) $((end - start)) $(tail -n 1 "$work/rss")"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Warm the file cache for both before counting.
measure "$yardstick" >/dev/null
measure "$mirevo" >/dev/null
: >"$work/yardstick"
: >"$work/japanese"
: >"$work/mirevo"
: >"$work/screen"
for _ in $(seq "$runs"); do
    measure "$yardstick" >>"$work/yardstick"
    measure "$mirevo" >>"$work/mirevo"
    measure "$yardstick" --japanese >>"$work/japanese"
    measure "$yardstick" --like-main-screen >>"$work/screen"
done

# Median time to first paint, memory and time to exit of one program's runs:
# "<ns> <KiB> <ns>".
medians() {
    echo "$(cut -d' ' -f1 "$1" | median) $(cut -d' ' -f3 "$1" | median) $(cut -d' ' -f2 "$1" | median)"
}

{
    echo "minimal_dialog $(medians "$work/yardstick")"
    echo "minimal_dialog_ja $(medians "$work/japanese")"
    echo "like_main_screen $(medians "$work/screen")"
    echo "mirevo $(medians "$work/mirevo")"
} | awk -v runs="$runs" -v platform="$platform" '
    { name[NR] = $1; t[NR] = $2; r[NR] = $3; e[NR] = $4 }
    END {
        printf "start-up to first paint, median of %d runs (%s)\n", runs, platform
        printf "%-18s %15s %15s %15s\n", "program", "to paint (ms)", "peak RSS (MiB)", "to exit (ms)"
        for (i = 1; i <= NR; ++i) printf "%-18s %15.1f %15.1f %15.1f\n", name[i], t[i] / 1e6, r[i] / 1024, e[i] / 1e6
        m = NR
        for (i = 1; i < m; ++i) {
            tr = t[m] / t[i]; mr = r[m] / r[i]; er = e[m] / e[i]
            if (name[i] == "minimal_dialog_ja") {
                printf "mirevo / %-18s time %.2f (target <= 1.10) %-6s  memory %.2f (target <= 1.10) %-6s  (to exit %.2f)\n",
                    name[i] ":", tr, (tr <= 1.1 ? "met" : "MISSED"), mr, (mr <= 1.1 ? "met" : "MISSED"), er
            } else {
                printf "mirevo / %-18s time %.2f  memory %.2f  (to exit %.2f)\n", name[i] ":", tr, mr, er
            }
        }
    }'
