#!/bin/sh
# Runs one test program with a HOME of its own, and a runtime folder and a temporary folder inside
# it, all removed afterwards: whatever the program leaves in them (a folder of a test object that
# is never destroyed, a run cut short) goes with them.
HOME=$(mktemp -d "${TMPDIR:-/tmp}/krd7-test-home.XXXXXX") || exit 1
export HOME
XDG_RUNTIME_DIR="$HOME/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
TMPDIR="$HOME/tmp"
mkdir -m 700 "$TMPDIR"
export TMPDIR
"$@"
rc=$?
rm -rf "$HOME"
exit $rc
