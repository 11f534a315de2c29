#!/usr/bin/env bash
# Lighthouse scores of the modern page: writes the twelve designs in the
# modern edition (without --noindex, which SEO would rightly mark down) and
# measures each with Lighthouse in Debian's headless Chromium, as a phone.
# A measurement, not a test: the target is 100 in every category for every
# design. Takes some minutes (LIGHTHOUSE_RUNS runs of each page, default 5;
# the table gives the median of each category and the spread of performance).
#   bench/lighthouse.sh [BUILD_FOLDER [ANSWERS_FILE]]
# BUILD_FOLDER holds mirevo-page (default: build); ANSWERS_FILE defaults to
# ordinary answers (bench/lighthouse_answers.txt); tests/web/hostile_answers.txt
# measures the hostile ones instead.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
answers=${2:-$root/bench/lighthouse_answers.txt}
page_program=$build/mirevo-page
[[ -x $page_program ]] || { echo "no $page_program: build it first (cmake --build $build --target mirevo-page)" >&2; exit 1; }
[[ -d $root/tests/web/node_modules/lighthouse ]] || { echo "tests/web/node_modules lacks lighthouse: run scripts/setup.sh" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pages" "$work/data-home" "$work/data-dirs"
# The sets come from the source tree alone, never from the user's folders.
export XDG_DATA_HOME=$work/data-home XDG_DATA_DIRS=$work/data-dirs
cp "$root/tests/web/photo.png" "$work/pages/"

mapfile -t designs < <("$page_program" --list | sed -n '/^Designs/,$p' | sed -n 's/^  *//p')
sets=("$root"/data/q_mat/*.txt)
labels="{"
comma=""
for i in "${!designs[@]}"; do
    name=$(printf 'design-%02d' $((i + 1)))
    title=$(basename "${sets[i % ${#sets[@]}]}" .txt)
    "$page_program" --set "$title" --design "${designs[i]}" --answers "$answers" \
        --q-mat "$root/data/q_mat" --output "$work/pages/$name" --edition modern >/dev/null 2>"$work/write.log" ||
        { cat "$work/write.log" >&2; exit 1; }
    labels+="$comma\"$name.html\":\"${designs[i]}\""
    comma=,
done
labels+="}"
echo "$labels" >"$work/labels.json"

node "$root/bench/lighthouse.mjs" "$work/pages" "$work/labels.json"
