#!/usr/bin/env bash
# Writes seed pages for the page reader's fuzzer: one design of each family,
# classic in both encodings and modern, from the sample set.
# Usage: tests/fuzz_seeds.sh BUILD_DIR CORPUS_DIR
set -euo pipefail
build=$(realpath "$1")
mkdir -p "$2"
corpus=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
answers=$(mktemp)
trap 'rm -f "$answers"' EXIT
printf '一つ目<br>二行目\n<b>太字</b> &amp;\n\n&#128512;\n' >"$answers"
cd "$corpus"
for design in 'テンプレ1(Ver1)' 'テンプレ2(青版)' 'テンプレ3(緑版)' 'テンプレ4(灰版)'; do
    n=$((${n:-0} + 1))
    for form in "classic --encoding shift_jis" "utf8 --encoding utf-8" "modern --edition modern"; do
        set -- $form
        name=$1
        shift
        "$build/mirevo-page" --set 大学生に100の質問 --q-mat "$root/data/q_mat" --design "$design" \
            --answers "$answers" --output "seed-$n-$name" "$@" >/dev/null
    done
done
