#!/usr/bin/env bash
# An installed tree finds its own sample sets by the data folder the build
# names, under whatever prefix it was installed: installs BUILD under a scratch
# prefix, then writes a page from a sample set with the installed mirevo-page,
# in an empty folder, the desktop's data folders pointing at nothing.
# Usage: installed_tree_test.sh BUILD SCRATCH
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/nothing" "$scratch/work"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null

cd "$scratch/work"
export XDG_DATA_HOME=$scratch/nothing XDG_DATA_DIRS=$scratch/nothing
printf 'はい\n' | "$scratch/prefix/bin/mirevo-page" --set 大学生に100の質問 \
    --design 'テンプレ2(緑版)' --answers - --output page >/dev/null
[[ -s page.html ]] || { echo "installed_tree_test: no page written" >&2; exit 1; }
echo "installed_tree_test: the installed mirevo-page found its sample sets"
