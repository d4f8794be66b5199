#!/usr/bin/env bash
# Builds the program, dravex and the simulated controller, starts the simulator with the repository's scenario and runs
# KRD-7_Control against it. The simulator stops when the program exits.
#   USB:        "Подключиться" on the USB page (KRD7_DEVICE points at the simulator's socket)
#   Modbus TCP: address 127.0.0.1, the port printed below (default 1502; KRD7_SIM_TCP_PORT=...)
#   SNMP:       address 127.0.0.1, the port printed below (default 1161; KRD7_SIM_SNMP_PORT=...),
#               v2c with the communities or v3 with a user of the scenario's [snmp] section, as
#               printed below (test values)
#   The monitoring password (T3st01 in the scenario) is typed in the dialog that "Применить" or
#   "Установить" opens.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  "$root/scripts/deps.sh" xvfb xauth
fi
"$root/scripts/build.sh" KRD-7_Control dravex krd7-sim krd7-snmp-pass krd7_mibs

bin="$root/build/bin"
rundir=$(mktemp -d "${TMPDIR:-/tmp}/krd7-run.XXXXXX")
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$rundir"
}
trap cleanup EXIT INT TERM

"$bin/krd7-sim" --scenario "$root/sim/scenario.txt" \
  --usb "$rundir/krd7.sock" --control "$rundir/control.sock" \
  --tcp "${KRD7_SIM_TCP_PORT:-1502}" --tcp-address 127.0.0.1 \
  --snmp "${KRD7_SIM_SNMP_PORT:-1161}" >"$rundir/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 1 50); do
  grep -q '^krd7-sim ready' "$rundir/sim.out" 2>/dev/null && break
  kill -0 "$sim_pid" 2>/dev/null || { cat "$rundir/sim.out" >&2; exit 1; }
  sleep 0.1
done
grep '^krd7-sim ready' "$rundir/sim.out" || { echo "krd7-sim did not start" >&2; cat "$rundir/sim.out" >&2; exit 1; }

# where the program reaches the simulator: Modbus TCP, SNMP and its test values
"$root/scripts/sim_addresses.sh" "$rundir/sim.out" "$root/sim/scenario.txt"

export KRD7_DEVICE="$rundir/krd7.sock"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  echo "No display: running under xvfb-run" >&2
  xvfb-run -a "$bin/KRD-7_Control"
else
  "$bin/KRD-7_Control"
fi
