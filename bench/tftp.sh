#!/bin/sh
# TFTP serving speed: a 16 MiB file served on loopback by qap5100-tftpd and by
# tftpd-hpa's in.tftpd, fetched by the same client (curl, no options, so in
# 512-byte blocks) from each in turn, several rounds in one run. Prints the
# median time of each and the ratio ours / in.tftpd (lower is better).
# Then one more fetch from each with strace -c following the server (and the
# child in.tftpd forks for the transfer): system calls per block sent, ours,
# in.tftpd's and the ratio ours / in.tftpd.
#
# Usage: sh bench/tftp.sh <build dir>
set -eu
build=${1:-build}
tool="$build/bin/qap5100-tftpd"
reference=/usr/sbin/in.tftpd
rounds=${TFTP_BENCH_ROUNDS:-9}
size=16777216

[ -x "$tool" ] || { echo "tftp bench: $tool is missing; build first" >&2; exit 1; }
command -v curl >/dev/null || { echo "tftp bench: curl is missing" >&2; exit 1; }

work=$(mktemp -d)
ours_pid=""
reference_pid=""
cleanup() {
  [ -z "$ours_pid" ] || kill "$ours_pid" 2>/dev/null || true
  [ -z "$reference_pid" ] || kill "$reference_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# in.tftpd drops to its own user inside the served folder: keep it readable.
mkdir "$work/serve"
chmod 755 "$work" "$work/serve"
head -c "$size" /dev/urandom >"$work/serve/big.bin"
echo ready >"$work/serve/ready.txt"
chmod 644 "$work/serve/big.bin" "$work/serve/ready.txt"

free_port() {
  python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# Waits (at most 10 s) until the server on port $1 answers.
wait_ready() {
  i=0
  while [ $i -lt 100 ]; do
    if curl --tftp-no-options -s --max-time 1 -o /dev/null "tftp://127.0.0.1:$1/ready.txt"; then
      return 0
    fi
    sleep 0.1
    i=$((i + 1))
  done
  echo "tftp bench: the server on port $1 did not answer" >&2
  exit 1
}

# Seconds for one fetch of big.bin from port $1; checks the bytes as they arrive.
fetch() {
  start=$(date +%s.%N)
  sum=$(curl --tftp-no-options -sS "tftp://127.0.0.1:$1/big.bin" | cksum)
  end=$(date +%s.%N)
  [ "$sum" = "$expected" ] || { echo "tftp bench: port $1 delivered other bytes" >&2; exit 1; }
  echo "$start $end" | awk '{ printf "%.3f\n", $2 - $1 }'
}

median() {
  sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

expected=$(cksum <"$work/serve/big.bin")

ours_port=$(free_port)
"$tool" --root "$work/serve" --port "$ours_port" --address 127.0.0.1 >/dev/null &
ours_pid=$!
wait_ready "$ours_port"

if [ "$(id -u)" -eq 0 ] && [ -x "$reference" ]; then
  reference_port=$(free_port)
  "$reference" -L -a "127.0.0.1:$reference_port" -s "$work/serve" &
  reference_pid=$!
  wait_ready "$reference_port"
else
  echo "in.tftpd (the reference) needs root and tftpd-hpa; it cannot run here and is skipped"
fi

echo "16 MiB over TFTP on loopback, curl --tftp-no-options, $rounds rounds"
round=1
while [ $round -le "$rounds" ]; do
  t=$(fetch "$ours_port")
  echo "$t" >>"$work/ours.txt"
  line="round $round: qap5100-tftpd ${t}s"
  if [ -n "$reference_pid" ]; then
    t=$(fetch "$reference_port")
    echo "$t" >>"$work/reference.txt"
    line="$line, in.tftpd ${t}s"
  fi
  echo "$line"
  round=$((round + 1))
done

# System calls of the server whose process is $2 over one fetch from port $1,
# per block sent (the 16 MiB file is 32768 full blocks and an empty one).
syscalls_per_block() {
  : >"$work/strace.err"
  strace -c -f -p "$2" -o "$work/strace.out" 2>"$work/strace.err" &
  strace_pid=$!
  i=0
  until grep -q attached "$work/strace.err"; do
    i=$((i + 1))
    if [ $i -gt 100 ] || ! kill -0 "$strace_pid" 2>/dev/null; then
      echo "tftp bench: strace cannot follow the server: $(cat "$work/strace.err")" >&2
      kill "$strace_pid" 2>/dev/null || true
      return 1
    fi
    sleep 0.05
  done
  fetch "$1" >/dev/null
  sleep 0.2  # in.tftpd's child ends after the last ACK
  kill -INT "$strace_pid"
  wait "$strace_pid" || true
  awk -v blocks=$((size / 512 + 1)) '$NF == "total" { printf "%.2f\n", $4 / blocks }' "$work/strace.out"
}

ours_median=$(median "$work/ours.txt")
echo "median qap5100-tftpd: ${ours_median}s"
echo "FIGURE tftp_qap5100_seconds $ours_median"
if [ -n "$reference_pid" ]; then
  reference_median=$(median "$work/reference.txt")
  ratio=$(echo "$ours_median $reference_median" | awk '{ printf "%.3f\n", $1 / $2 }')
  echo "median in.tftpd:      ${reference_median}s"
  echo "ratio qap5100-tftpd / in.tftpd: $ratio (target: at most 1.0)"
  echo "FIGURE tftp_over_intftpd $ratio"
fi

if ! command -v strace >/dev/null; then
  echo "strace is missing; no system call counts"
  exit 0
fi
ours_calls=$(syscalls_per_block "$ours_port" "$ours_pid") || exit 0
echo "system calls per block (strace -c, one fetch): qap5100-tftpd $ours_calls"
echo "FIGURE tftp_syscalls_per_block $ours_calls"
if [ -n "$reference_pid" ]; then
  reference_calls=$(syscalls_per_block "$reference_port" "$reference_pid") || exit 0
  calls_ratio=$(echo "$ours_calls $reference_calls" | awk '{ printf "%.3f\n", $1 / $2 }')
  echo "system calls per block: in.tftpd $reference_calls, ratio qap5100-tftpd / in.tftpd $calls_ratio (target: at most 1.0)"
  echo "FIGURE tftp_syscalls_per_block_intftpd $reference_calls"
  echo "FIGURE tftp_syscalls_over_intftpd $calls_ratio"
fi
