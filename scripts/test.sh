#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# the tests also read the exported files back: xmllint, LibreOffice's converter, pdftotext;
# tshark decodes the Modbus TCP requests (tests/modbus/dissector_check.sh)
"$root/scripts/deps.sh" libxml2-utils libreoffice-calc-nogui poppler-utils tshark
"$root/scripts/build.sh"
cd "$root/build"
# a test that fails is run once more: a few end-to-end tests bound real times, which a machine
# loaded far beyond its cores can overrun; a real fault fails both runs
ctest --output-on-failure -j "$(nproc)" --repeat until-pass:2 "$@"
