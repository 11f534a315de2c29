#!/bin/sh
# Saves a picture of every screen of the wizard into this folder (start.png,
# select.png, ..., last.png, resume_list.png, share.png, and save_dialog.png,
# the Japanese file dialog of 保存…): runs the screens' render test on a virtual X
# server, with the real xcb platform and the installed fonts.
# Usage: docs/screens/capture.sh [build folder]   (default: ./build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cmake --build "$build" --target wizard_screens_test -j2
QT_QPA_PLATFORM=xcb MIREVO_SCREENSHOTS="$here" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/tests/wizard_screens_test"
