#!/bin/sh
# Every Modbus TCP request the program sends, decoded by Wireshark's own Modbus dissector.
#
# Captures the loopback while the given Modbus test programs run against krd7-sim (by default the
# window end to end, the headless mode and the fault matrix), then decodes each simulator port as
# Modbus/TCP with tshark and fails when a request is malformed or draws a dissector warning.
# Replies are listed but not judged: the fault rows cut them on purpose.
#
#   tests/modbus/dissector_check.sh [build dir] [test program...]
#
# Needs dumpcap and tshark (Debian's tshark package) and the right to capture on lo.
set -eu

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=${1:-$source_dir/build}
[ $# -gt 0 ] && shift
programs=${*:-test_modbus_window test_modbus_mode test_modbus_fault_matrix}

for tool in dumpcap tshark; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 2; }
done

work=$(mktemp -d)
capture_pid=
cleanup() {
    [ -n "$capture_pid" ] && kill -INT "$capture_pid" 2>/dev/null && wait "$capture_pid" || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

capture=$work/modbus.pcapng
dumpcap -q -i lo -f tcp -w "$capture" >"$work/dumpcap.log" 2>&1 &
capture_pid=$!
# dumpcap says nothing when it is ready; wait for the file it creates
tries=0
until [ -s "$capture" ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && { cat "$work/dumpcap.log" >&2; exit 2; }
    sleep 0.1
done

for program in $programs; do
    echo "running $program"
    # every row in one run: QtTest's watchdog bounds a whole data-driven function
    env QT_QPA_PLATFORM=offscreen TZ=Europe/Moscow LANG=C.UTF-8 QTEST_FUNCTION_TIMEOUT=3600000 \
        KRD7_BIN_DIR="$build_dir/bin" KRD7_SOURCE_DIR="$source_dir" \
        KRD7_SCENARIO="$source_dir/sim/scenario.txt" \
        "$source_dir/tests/with_temp_home.sh" "$build_dir/bin/$program" >"$work/$program.log" 2>&1 ||
        { tail -20 "$work/$program.log" >&2; echo "$program failed" >&2; exit 1; }
done
sleep 1
kill -INT "$capture_pid"
wait "$capture_pid" || true
capture_pid=

# the simulator's ports: those that answered a connection (the refused default port is left out)
ports=$(tshark -r "$capture" -Y 'tcp.flags.syn == 1 && tcp.flags.ack == 1' \
            -T fields -e tcp.srcport 2>/dev/null | sort -un)
[ -n "$ports" ] || { echo "no connection in the capture" >&2; exit 1; }

requests=0
bad=0
for port in $ports; do
    decode="-o mbtcp.tcp.port:$port"
    # shellcheck disable=SC2086
    n=$(tshark -r "$capture" $decode -Y "tcp.dstport == $port && modbus" 2>/dev/null | wc -l)
    # shellcheck disable=SC2086
    b=$(tshark -r "$capture" $decode \
            -Y "tcp.dstport == $port && (mbtcp || modbus || _ws.malformed) &&
                (_ws.malformed || _ws.expert.severity >= 6291456)" 2>/dev/null | wc -l)
    echo "port $port: $n requests, $b not clean; by function code:"
    # shellcheck disable=SC2086
    tshark -r "$capture" $decode -Y "tcp.dstport == $port && modbus" \
        -T fields -e modbus.func_code 2>/dev/null | sort | uniq -c | sed 's/^/    /'
    if [ "$b" -gt 0 ]; then
        # shellcheck disable=SC2086
        tshark -r "$capture" $decode -Y "tcp.dstport == $port &&
                (_ws.malformed || _ws.expert.severity >= 6291456)" -O mbtcp,modbus 2>/dev/null |
            head -40
    fi
    requests=$((requests + n))
    bad=$((bad + b))
done

echo "$requests requests decoded, $bad not clean"
[ "$requests" -gt 0 ] && [ "$bad" -eq 0 ]
