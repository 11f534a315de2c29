#!/bin/sh
# Writes the expected pages of the writer tests: one design of each family,
# written out from the row tables of the page format for the fixture record of
# tests/core/writer_fixture.h. Kept apart from the writer's own code so that
# the tests compare against an independent rendering.
#
# Run from anywhere: sh tests/data/pages/make_pages.sh
set -eu
cd "$(dirname "$0")"

for design in table_ver1 framed_blue star_blue rule_green; do
    LC_ALL=C awk -v design="$design" -f pages.awk |
        iconv -f UTF-8 -t CP932 |
        sed 's/$/\r/' > "$design.htm"
done
