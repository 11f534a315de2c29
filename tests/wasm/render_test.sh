#!/usr/bin/env bash
# The WebAssembly core writes the very pages the native mirevo-page writes:
# its interface tests (core_api.test.mjs) compare every design of the sample
# sets, classic in Shift-JIS and UTF-8 and modern, with the answers of
# answers.txt (characters CP932 lacks, holds twice or maps one way, a byte
# that is not UTF-8, an answer cut at 999 bytes) and the hostile answers,
# byte for byte.
# Usage: tests/wasm/render_test.sh [NATIVE_BUILD] [WASM_BUILD]
#        (defaults: build, build-wasm; scripts/build_wasm.sh makes the latter)
set -euo pipefail
cd "$(dirname "$0")/../.."
export MIREVO_PAGE=$(realpath "${1:-build}")/mirevo-page
export MIREVO_WASM=$(realpath "${2:-build-wasm}")/web
exec node --test tests/wasm/core_api.test.mjs
