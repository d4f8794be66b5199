#!/bin/sh
# Runs one test program with a HOME of its own (a runtime folder inside it) and a temporary folder
# of its own, both removed afterwards: whatever the program leaves in them (a folder of a test
# object that is never destroyed, a run cut short) goes with them. The temporary folder's name is
# short: socket paths made in it must stay within the 107 bytes a socket address holds.
tmp=${TMPDIR:-/tmp}
HOME=$(mktemp -d "$tmp/krd7-test-home.XXXXXX") || exit 1
export HOME
XDG_RUNTIME_DIR="$HOME/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
TMPDIR=$(mktemp -d "$tmp/krd7.XXXXXX") || { rm -rf "$HOME"; exit 1; }
export TMPDIR
"$@"
rc=$?
rm -rf "$HOME" "$TMPDIR"
exit $rc
