#!/usr/bin/env bash
# Prints where the simulated controller that run.sh started listens, each on a line of its own,
# from its ready line: the Modbus TCP address and port, the SNMP agent's, and the SNMP test
# values of the scenario's [snmp] section.
#   sim_addresses.sh <file holding the simulator's ready line> <scenario file>
set -euo pipefail
ready=$(grep -m1 '^krd7-sim ready' "$1")
field() { printf '%s\n' $ready | sed -n "s/^$1=//p"; }

echo "Modbus TCP: 127.0.0.1, port $(field tcp)"
snmp_port=$(field snmp)
[ -n "$snmp_port" ] || exit 0
echo "SNMP agent: 127.0.0.1, port $snmp_port"
sed -n '/^\[snmp\]/,/^\[/{s/#.*//;s/[[:space:]]*$//;/=/p}' "$2" | while IFS='=' read -r key value; do
  value=$(echo "$value" | sed 's/^ *//')
  case "$key" in
    read_community*)  echo "  v2c read community:  $value" ;;
    write_community*) echo "  v2c write community: $value" ;;
    user*)            set -- $value
                      echo "  v3 user $1: authentication ${2:-none} ${3:-}, privacy ${4:-none} ${5:-}" ;;
  esac
done
