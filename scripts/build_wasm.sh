#!/usr/bin/env bash
# Builds the Qt-free core for WebAssembly with emscripten (Debian's emcc):
# text and encoding (the CP932 table instead of iconv), the record and its
# answers parser, the question sets, the places and the page rendering, as
# OUT/libmirevo_core.a, and the page renderer tests/wasm/render_pages.cpp on
# it as OUT/render_pages.js + .wasm, run by node with the host's files.
# Usage: scripts/build_wasm.sh [OUT]   (OUT defaults to build-wasm)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-wasm}
# emcc's own tools are node programs that need Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

core_sources=(
    src/text/sjis.cpp src/text/encoding.cpp src/text/converter.cpp src/text/cp932_table.cpp
    src/text/textio.cpp
    src/files/input.cpp
    src/record/answers_text.cpp
    src/places/places.cpp
    src/questions/catalogue.cpp src/questions/set_file.cpp src/questions/set_import.cpp
    src/writer/designs.cpp src/writer/rows.cpp src/writer/table_family.cpp
    src/writer/framed_family.cpp src/writer/banner_family.cpp src/writer/page_render.cpp
    src/writer/page_encoding.cpp
)
flags=(-std=c++20 -fexceptions -O2 -Wall -Wextra -DMIREVO_NO_ICONV -Isrc)

rm -rf "$out/objects"
mkdir -p "$out/objects"
printf '%s\n' "${core_sources[@]}" |
    xargs -P "$(nproc)" -I{} sh -c 'emcc "$@" -c "{}" -o "'"$out"'/objects/$(echo "{}" | tr / _).o"' \
        emcc "${flags[@]}"
rm -f "$out/libmirevo_core.a"
emar rcs "$out/libmirevo_core.a" "$out"/objects/*.o

# NODERAWFS: the program reads and writes the host's files through node.
emcc "${flags[@]}" tests/wasm/render_pages.cpp "$out/libmirevo_core.a" \
    -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -o "$out/render_pages.js"
echo "$out/render_pages.wasm: $(stat -c %s "$out/render_pages.wasm") bytes"
