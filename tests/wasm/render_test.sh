#!/usr/bin/env bash
# The WebAssembly core writes the very pages the native mirevo-page writes:
# every design of two sample sets, Shift-JIS and UTF-8, with the answers of
# answers.txt (characters CP932 lacks, holds twice or maps one way, a byte
# that is not UTF-8, an answer cut at 999 bytes), compared byte for byte.
# Usage: tests/wasm/render_test.sh [NATIVE_BUILD] [WASM_BUILD]
#        (defaults: build, build-wasm; scripts/build_wasm.sh makes the latter)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
native=$(realpath "${1:-build}")/mirevo-page
wasm=$(realpath "${2:-build-wasm}")/render_pages.js
answers=$root/tests/wasm/answers.txt
titles=(大学生に100の質問 詩人さんに１００の質問)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/native"

node --no-experimental-fetch "$wasm" "$root/data/q_mat" "$answers" "$work/wasm" "${titles[@]}"

mapfile -t designs < <("$native" --list | sed -n '/^Designs/,$p' | tail -n +2 | sed 's/^ *//')
if [[ ${#designs[@]} -ne 12 ]]; then
    echo "render_test: mirevo-page --list named ${#designs[@]} designs, not 12" >&2
    exit 1
fi

compared=0
failed=0
for title in "${titles[@]}"; do
    for number in "${!designs[@]}"; do
        for encoding in shift_jis utf-8; do
            name="$title-$((number + 1)).$encoding"
            (cd "$work/native" && "$native" --set "$title" --design "${designs[number]}" \
                --answers "$answers" --output "$name" --q-mat "$root/data/q_mat" \
                --encoding "$encoding" >/dev/null 2>>"$work/warnings")
            if ! cmp "$work/native/$name.html" "$work/wasm/$title/$((number + 1)).$encoding.html"; then
                failed=$((failed + 1))
            fi
            compared=$((compared + 1))
        done
    done
done
# Both sides could agree on nothing at all: the answers must be in the pages.
if ! grep -q '山田太郎' "$work/wasm/${titles[0]}/1.utf-8.html" ||
    ! grep -q '&#128512;' "$work/wasm/${titles[0]}/1.shift_jis.html"; then
    echo "render_test: the answers are missing from the pages" >&2
    exit 1
fi
if [[ $failed -ne 0 ]]; then
    echo "render_test: $failed of $compared pages differ from mirevo-page's" >&2
    exit 1
fi
echo "render_test: $compared pages of the WebAssembly core match mirevo-page's byte for byte"
