#!/usr/bin/env bash
# Installs what building, running and testing Mirevo creator needs on Debian 12.
# Does nothing when everything is already there; otherwise uses apt-get, as root
# or through sudo.
set -euo pipefail

packages=(
    cmake make g++ pkg-config libgumbo-dev nlohmann-json3-dev libcmark-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk
    # Qt's own texts in Japanese: the file dialogs' buttons and labels.
    qt6-translations-l10n
    # make package: CPack's Debian generator reads the programs' library
    # dependencies with dpkg-shlibdeps and their types with file.
    dpkg-dev file
    # make test: the modern page in headless Chromium and the Nu HTML checker
    # (a Java program), driven by node (tests/web).
    chromium openjdk-17-jre-headless nodejs
    # make web (and make test, which checks the site): the core for the
    # browser, built with Debian's emscripten.
    emscripten
)
if [[ "${1:-}" == "--ci" ]]; then
    # Sanitizer and fuzzing builds, screenshots under a real X server, the
    # checks of the package and of the desktop files it installs.
    # clang-format checks the sources' layout; ccache keeps CI's builds short.
    packages+=(clang libclang-rt-14-dev xvfb xauth lintian desktop-file-utils appstream
        clang-format ccache
        # The README's picture of a printed sheet: the PDF's first page as PNG.
        poppler-utils)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# Debian's nodejs comes without npm, which is a package of its own; a nodejs
# that brings its own npm (NodeSource's) must not get Debian's, which conflicts.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        command -v sudo >/dev/null || { echo "setup: run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
        sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The page checks' node packages, exactly as locked, when the lock is newer
# than what is installed. No browser and no Java are downloaded: the checks
# use Debian's (--ignore-scripts keeps vnu-jar from fetching a Java).
web=$(cd "$(dirname "$0")/../tests/web" && pwd)
if [[ ! -d $web/node_modules || $web/package-lock.json -nt $web/node_modules ]]; then
    echo "Installing the page checks' node packages (npm ci in tests/web)"
    (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    touch "$web/node_modules"
fi

# The browser edition's build tools (esbuild and TypeScript), as locked.
site=$(cd "$(dirname "$0")/../web" && pwd)
if [[ ! -d $site/node_modules || $site/package-lock.json -nt $site/node_modules ]]; then
    echo "Installing the browser edition's build tools (npm ci in web)"
    (cd "$site" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    touch "$site/node_modules"
fi

# The browser edition's core tests: parse5 stands in for the browser's parser.
wasm=$(cd "$(dirname "$0")/../tests/wasm" && pwd)
if [[ ! -d $wasm/node_modules || $wasm/package-lock.json -nt $wasm/node_modules ]]; then
    echo "Installing the core tests' node packages (npm ci in tests/wasm)"
    (cd "$wasm" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    touch "$wasm/node_modules"
fi
