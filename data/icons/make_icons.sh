#!/usr/bin/env bash
# Draws the program's icon with ImageMagick and writes it in every size the
# window and the desktop entry use: PNG for the desktop, raw RGBA (8 bits per
# channel, rows top to bottom) for the window icon, which the program builds
# without an image decoder so that start-up loads no image plugins.
set -euo pipefail
cd "$(dirname "$0")"
master="$(mktemp --suffix=.png)"
trap 'rm -f "$master"' EXIT
convert -size 256x256 xc:none \
    -fill '#2360c8' -draw 'roundrectangle 8,8 247,247 44,44' \
    -fill '#ffffff' -draw 'polygon 64,40 160,40 196,76 196,216 64,216' \
    -fill '#c9d8f2' -draw 'polygon 160,40 160,76 196,76' \
    -stroke '#2360c8' -strokewidth 10 \
    -draw 'line 86,104 174,104' -draw 'line 86,136 174,136' -draw 'line 86,168 140,168' \
    -stroke none -fill '#f28c1b' -draw 'circle 178,184 178,230' \
    -fill white -font DejaVu-Sans-Bold -pointsize 64 -gravity NorthWest -annotate +159+146 '?' \
    "$master"
for size in 16 32 48 64 128; do
    convert "$master" -filter Lanczos -resize "${size}x${size}" -strip "mirevo-$size.png"
done
for size in 16 32 48 64; do
    convert "mirevo-$size.png" -depth 8 "rgba:mirevo-$size.rgba"
done
