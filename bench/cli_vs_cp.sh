#!/bin/sh
# Compares the wall time of many whole mirevo-page runs with cp copying the page
# that mirevo-page writes, side by side in one run. Builds nothing.
#
# Usage: bench/cli_vs_cp.sh BUILD_FOLDER [RUNS]
set -eu

build=$(cd "${1:?usage: $0 BUILD_FOLDER [RUNS]}" && pwd)
runs=${2:-200}
program="$build/mirevo-page"
sets="$(cd "$(dirname "$0")/.." && pwd)/data/q_mat"
[ -x "$program" ] || { echo "no mirevo-page in $build" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
i=1
while [ "$i" -le 100 ]; do echo "答え $i: 散歩と昼寝。<b>本</b>も読みます。"; i=$((i + 1)); done > answers.txt

write_page() {
    "$program" --set 大学生に100の質問 --design 'テンプレ1(Ver1)' --answers answers.txt \
        --output page --q-mat "$sets" > /dev/null
}
write_page
echo "page: $(wc -c < page.html) bytes, $runs runs each"

now() { date +%s%N; }

# Alternating blocks, so that a change in the machine's load falls on both alike.
block=10
page_ns=0
cp_ns=0
done_runs=0
while [ "$done_runs" -lt "$runs" ]; do
    start=$(now)
    i=0
    while [ "$i" -lt "$block" ]; do write_page; i=$((i + 1)); done
    page_ns=$((page_ns + $(now) - start))

    start=$(now)
    i=0
    while [ "$i" -lt "$block" ]; do cp page.html copy.html; i=$((i + 1)); done
    cp_ns=$((cp_ns + $(now) - start))
    done_runs=$((done_runs + block))
done
runs=$done_runs

awk -v p="$page_ns" -v c="$cp_ns" -v n="$runs" 'BEGIN {
    printf "mirevo-page: %8.1f us per run\n", p / n / 1000
    printf "cp:          %8.1f us per run\n", c / n / 1000
    printf "ratio:       %8.2f\n", p / c
}'
