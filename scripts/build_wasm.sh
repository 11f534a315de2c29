#!/usr/bin/env bash
# Builds the browser edition's core with emscripten (Debian's emcc) from the
# project's own CMake targets (emcmake): the core libraries and their
# bindings (web/core) as OUT/web/core.js + core.wasm, the ES module the site
# and node's tests load, and core-full.js + .wasm, which reads pages too, then prints the gzip size of each piece.
# Usage: scripts/build_wasm.sh [OUT]   (OUT defaults to build-wasm)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-wasm}
# emcc's own tools are node programs that need Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

if [[ ! -f $out/CMakeCache.txt ]]; then
    emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=MinSizeRel "${launcher[@]}" >/dev/null
fi
cmake --build "$out" -j"$(nproc)" --target mirevo_core_web mirevo_core_web_full
for piece in "$out"/web/core.wasm "$out"/web/core.js "$out"/web/core-full.wasm "$out"/web/core-full.js; do
    echo "$piece: $(stat -c %s "$piece") bytes, $(gzip -9 -c "$piece" | wc -c) gzip"
done
