#!/usr/bin/env bash
# Writes every design in the modern edition with the hostile answers, and each
# design once more with --noindex, then checks all the pages in Chromium and
# with the Nu HTML checker (check_pages.mjs).
#   run_checks.sh MIREVO_PAGE SCRATCH_FOLDER
set -euo pipefail

page_program=$1
scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
sets_folder=$(cd "$here/../../data/q_mat" && pwd)
answers=$here/hostile_answers.txt

fail() {
    echo "modern_pages_in_browser: $*" >&2
    exit 1
}

# Every tool is required: a missing one fails the test, it never skips it.
for module in puppeteer-core axe-core vnu-jar; do
    [[ -f $here/node_modules/$module/package.json ]] ||
        fail "tests/web/node_modules lacks $module: run scripts/setup.sh (it runs npm ci there)"
done
command -v node >/dev/null || fail "node not found: run scripts/setup.sh"
command -v java >/dev/null || fail "java not found: run scripts/setup.sh (it installs openjdk-17-jre-headless)"
chromium=${MIREVO_CHROMIUM:-/usr/bin/chromium}
[[ -x $chromium ]] || fail "$chromium not found: run scripts/setup.sh (it installs chromium)"

rm -rf "$scratch"
mkdir -p "$scratch/pages"
pages=$scratch/pages
# The answers show an image beside the page, as a user's would be.
cp "$here/photo.png" "$pages/photo.png"

mapfile -t designs < <("$page_program" --list | sed -n '/^Designs/,$p' | sed -n 's/^  *//p')
[[ ${#designs[@]} -eq 12 ]] || fail "mirevo-page --list names ${#designs[@]} designs, expected 12"
sets=()
for file in "$sets_folder"/*.txt; do sets+=("$file"); done
[[ ${#sets[@]} -gt 0 ]] || fail "no set files in $sets_folder"

# One page: NAME SET_INDEX DESIGN_INDEX NOINDEX; adds its line to specs.
specs=()
write_page() {
    local name=$1 set_file=${sets[$2 % ${#sets[@]}]} design=${designs[$3]} noindex=$4
    local title
    title=$(basename "$set_file" .txt)
    local args=(--set "$title" --design "$design" --answers "$answers" --q-mat "$sets_folder"
        --output "$pages/$name" --edition modern)
    [[ $noindex == 1 ]] && args+=(--noindex)
    if ! "$page_program" "${args[@]}" >"$scratch/write.log" 2>&1; then
        cat "$scratch/write.log" >&2
        fail "mirevo-page ${args[*]} failed"
    fi
    specs+=("$name.html|$set_file|$title|$design|$noindex")
}

for i in "${!designs[@]}"; do
    n=$(printf '%02d' $((i + 1)))
    write_page "modern-$n" "$i" "$i" 0
    write_page "noindex-$n" $((i + 12)) "$i" 1
done

node "$here/expected_record.mjs" "$scratch/expected.json" "$answers" "${specs[@]}"
exec node "$here/check_pages.mjs" "$pages" "$scratch/expected.json"
