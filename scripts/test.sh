#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# the tests also read the exported files back: xmllint, LibreOffice's converter, pdftotext
"$root/scripts/deps.sh" libxml2-utils libreoffice-calc-nogui poppler-utils
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j "$(nproc)" "$@"
