#!/usr/bin/env bash
# Checks the Debian package that `make package` builds: lintian on the .deb,
# then installs it, validates the desktop files it installs, runs the installed
# programs as a new user would, and removes the package again (also when a
# step fails). Needs root or sudo, and lintian, desktop-file-utils and
# appstream (scripts/setup.sh --ci).
# Usage: scripts/check_package.sh [PACKAGE.deb]   (default: build-pkg/mirevo_*.deb)
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "check_package: $*" >&2
    exit 1
}

passed=0
ok() {
    passed=$((passed + 1))
    echo "ok: $*"
}

deb=${1:-}
if [[ -z $deb ]]; then
    shopt -s nullglob
    debs=(build-pkg/mirevo_*.deb)
    shopt -u nullglob
    [[ ${#debs[@]} -eq 1 ]] || fail "give the package to check (found ${#debs[@]} in build-pkg)"
    deb=${debs[0]}
fi
[[ -f $deb ]] || fail "no such package: $deb"
deb=$(realpath "$deb")
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

echo "== lintian $(basename "$deb")"
lintian --fail-on error "$deb"
ok "lintian"

work=$(mktemp -d)
remove_package() {
    echo "== Removing the package"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq mirevo >/dev/null || true
    rm -rf "$work"
}
trap remove_package EXIT

echo "== Installing $(basename "$deb")"
# Recommends (input methods) are left out: they are not needed to run the checks.
# apt waits for another package manager that holds the lock, rather than failing.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$deb" >/dev/null

echo "== Installed files"
expected=(
    /usr/bin/mirevo /usr/bin/mirevo-page
    /usr/share/applications/io.mirevo.Creator.desktop
    /usr/share/metainfo/io.mirevo.Creator.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/mirevo.svg
    /usr/share/man/man1/mirevo.1.gz /usr/share/man/man1/mirevo-page.1.gz
    /usr/share/doc/mirevo/copyright /usr/share/doc/mirevo/changelog.Debian.gz
)
for size in 16 32 48 64 128; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/mirevo.png")
done
for page in 1-1 1-2 1-3 2-1 2-2 2-3 3-1 3-2 3-3 4-1 4-2 4-3; do
    expected+=("/usr/share/mirevo/tem_mat/$page.htm")
done
for file in "${expected[@]}"; do
    [[ -s $file ]] || fail "missing after installation: $file"
done
sets=(/usr/share/mirevo/q_mat/*.txt)
[[ ${#sets[@]} -eq 23 ]] || fail "expected 23 question sets, found ${#sets[@]}"
ok "${#expected[@]} files and ${#sets[@]} question sets"

echo "== desktop-file-validate and appstreamcli"
desktop-file-validate /usr/share/applications/io.mirevo.Creator.desktop
ok "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/io.mirevo.Creator.metainfo.xml
ok "appstreamcli validate"

# The programs run as a new user would start them: an empty folder, a fresh
# HOME and no XDG data variables, so the sets come from the installed data
# folder; a runtime folder as a desktop session gives one.
mkdir -p "$work/home" "$work/run"
mkdir -m 700 "$work/runtime"
as_new_user() {
    (cd "$work/run" && env -i HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
        PATH=/usr/bin:/bin LANG=C.UTF-8 "$@")
}

echo "== mirevo-page writes a page from every installed set"
answers="$work/answers.txt"
printf 'パッケージの回答\n' >"$answers"
count=0
for file in "${sets[@]}"; do
    title=$(basename "$file" .txt)
    count=$((count + 1))
    as_new_user /usr/bin/mirevo-page --set "$title" --design 'テンプレ1(Ver1)' \
        --answers "$answers" --output "page$count" >/dev/null ||
        fail "mirevo-page failed for $title"
    page=$(iconv -f CP932 -t UTF-8 "$work/run/page$count.html") || fail "page$count.html unreadable"
    grep -qF "$title" <<<"$page" || fail "page$count.html lacks the title $title"
    grep -qF 'パッケージの回答' <<<"$page" || fail "page$count.html lacks the answer"
done
ok "$count pages"

echo "== mirevo without a display"
version=$(as_new_user /usr/bin/mirevo --version) || fail "mirevo --version ended with status $?"
[[ $version == "mirevo $(dpkg-deb -f "$deb" Version | cut -d- -f1)" ]] ||
    fail "mirevo --version printed: $version"
help=$(as_new_user /usr/bin/mirevo --help) || fail "mirevo --help ended with status $?"
[[ $help == "Usage: mirevo "* ]] || fail "mirevo --help printed: $help"
ok "$version; --help"
for setting in DISPLAY=:77 QT_QPA_PLATFORM=no-such-platform; do
    status=0
    message=$(as_new_user env "$setting" /usr/bin/mirevo 2>&1 >/dev/null) || status=$?
    [[ $status -eq 1 && $(wc -l <<<"$message") -eq 1 && $message == mirevo:* ]] ||
        fail "with $setting: expected one line and status 1, got status $status: $message"
    ok "$setting: $message"
done

echo "== mirevo shows its main screen headless"
as_new_user env QT_QPA_PLATFORM=offscreen /usr/bin/mirevo --quit-when-shown ||
    fail "mirevo --quit-when-shown ended with status $?"
ok "headless start"

echo "package checks: $passed passed, 0 failed"
