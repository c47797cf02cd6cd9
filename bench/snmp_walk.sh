#!/bin/sh
# SNMP table walk speed: snmpd on loopback serves a table of 500 rows; the
# request engine walks it synchronously and asynchronously, and a bare
# net-snmp GET-NEXT loop walks it too, several rounds in one run. Prints
# rows/s of each and the time ratios engine/bare and async/sync (lower is
# better; the targets are at most 1.10), then their FIGURE lines.
#
# Usage: sh bench/snmp_walk.sh <build dir>
set -eu
build=${1:-build}
tool="$build/bin/qap5100-bench-snmpwalk"
snmpd=/usr/sbin/snmpd
rows=${SNMP_BENCH_ROWS:-500}
rounds=${SNMP_BENCH_ROUNDS:-15}

[ -x "$tool" ] || { echo "snmp bench: $tool is missing; build first" >&2; exit 1; }
[ -x "$snmpd" ] || { echo "snmp bench: $snmpd is missing (package snmpd)" >&2; exit 1; }

work=$(mktemp -d)
agent_pid=""
cleanup() {
  if [ -n "$agent_pid" ]; then
    kill "$agent_pid" 2>/dev/null || true
    wait "$agent_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

root=.1.3.6.1.4.1.171.11.37.4.99
{
  echo "rocommunity gauzet 127.0.0.1 $root"
  echo "dontLogTCPWrappersConnects yes"
  i=1
  while [ "$i" -le "$rows" ]; do
    echo "override $root.2.1.2.$i octet_str \"row $i\""
    echo "override $root.2.1.3.$i integer $i"
    i=$((i + 1))
  done
} >"$work/snmpd.conf"

SNMP_PERSISTENT_DIR="$work/persist" MIBS= MIBDIRS= \
  "$snmpd" -f -Lo -C -c "$work/snmpd.conf" -p "$work/snmpd.pid" -I -smux "udp:127.0.0.1:$port" \
  >"$work/snmpd.log" 2>&1 &
agent_pid=$!

# snmpd announces its version once it listens (at most 10 s).
i=0
until grep -q "NET-SNMP version" "$work/snmpd.log" 2>/dev/null; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 "$agent_pid" 2>/dev/null; then
    echo "snmp bench: snmpd did not start:" >&2
    cat "$work/snmpd.log" >&2
    exit 1
  fi
  sleep 0.1
done

${SNMP_BENCH_WRAPPER:-} "$tool" "$port" "$rows" "$rounds"
