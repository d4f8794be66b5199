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
trap cleanup EXIT
trap 'exit 1' INT TERM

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

# every frame of a simulator port that carries Modbus, decoded with those ports as Modbus/TCP:
# its function code and whether the dissector found it malformed or warned about it
port_set=$(echo $ports | tr ' ' ',')
frames() {
    tshark -r "$capture" -o "mbtcp.tcp.port:$port_set" \
        -Y "tcp.$1 in {$port_set} && (mbtcp || modbus || _ws.malformed)" \
        -T fields -E separator=/t -e frame.number -e modbus.func_code -e _ws.malformed \
        -e _ws.expert.severity 2>/dev/null
}
frames dstport >"$work/requests.txt"
frames srcport >"$work/replies.txt"

# a clean frame: a function code, nothing malformed, no warning or error of the dissector
# (severity 6291456 is a warning; a frame may carry several)
judge='
    function worst(list,   parts, i, m) {
        m = 0
        for (i = split(list, parts, ","); i > 0; --i) if (parts[i] + 0 > m) m = parts[i] + 0
        return m
    }
    { n++; code[$2]++ }
    $2 == "" || $3 != "" || worst($4) >= 6291456 {
        bad++
        if (show && bad <= 20) print "not clean: frame " $1
    }
    END {
        for (c in code) printf "    function %s: %d\n", c, code[c]
        printf "%d %s decoded, %d not clean\n", n, what, bad + 0
        exit (n > 0 && bad == 0) ? 0 : 1
    }'
echo "replies (cut on purpose by the fault rows):"
awk -F'\t' -v what=replies -v show=0 "$judge" "$work/replies.txt" || true
echo "requests:"
awk -F'\t' -v what=requests -v show=1 "$judge" "$work/requests.txt"
