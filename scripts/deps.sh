#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, plus any named on the command
# line, when any of them is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake
  qtbase5-dev qtbase5-dev-tools libqt5serialbus5-dev
  fonts-dejavu-core qttranslations5-l10n
  snmpd snmp                      # the test agent (krd7-sim --snmp) and the tools it is reached with
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
