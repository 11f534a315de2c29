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

# Hostile neighbours of the modern seed: an earlier version's page (read by
# what it shows, so parsed as HTML) with deep nesting in its body, in an answer
# and in its title, and a record whose title is deeply nested.
modern=seed-1-modern.html
earlier=seed-earlier.html
sed 's/"generator":"Mirevo creator /"generator":"Mirevo creator 1.9.0 /' "$modern" >"$earlier"
nested() { # FILE WHERE TAG COUNT: TAG COUNT times after the first WHERE
    local at
    at=$(grep -bo -m1 -F "$2" "$1" | head -n1 | cut -d: -f1)
    at=$((at + ${#2}))
    head -c "$at" "$1"
    { yes "$3" || true; } | head -n "$4" | tr -d '\n'
    tail -c +"$((at + 1))" "$1"
}
nested "$earlier" '<body>' '<x>' 333000 >seed-earlier-body-x.html
nested "$earlier" '<body>' '<b>' 333000 >seed-earlier-body-b.html
nested "$earlier" '<div class="answer">' '<b>' 100000 >seed-earlier-answer-b.html
nested "$earlier" '<title>' '<b>' 100000 >seed-earlier-title-b.html
nested "$modern" '"title":"' '\\u003cx\\u003e' 10000 >seed-record-title-x.html
