#!/bin/sh
# Runs one test program with a HOME of its own that is removed afterwards.
HOME=$(mktemp -d "${TMPDIR:-/tmp}/krd7-test-home.XXXXXX") || exit 1
export HOME
XDG_RUNTIME_DIR="$HOME/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
"$@"
rc=$?
rm -rf "$HOME"
exit $rc
