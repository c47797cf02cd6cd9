#!/bin/sh
# Start-up and idle cost of the module (qap5100) against a bare Qt Widgets
# window linked with net-snmp that reads stLED once (qap5100-barewindow), both
# against the device simulator on loopback, offscreen:
#   start_over_bare   median time from start to the first lamp answer, module / bare
#   rss_over_bare     median peak resident memory at that point, module / bare
#   idle_cpu_percent  CPU of the running module over 60 s with the device on line
#                     (then 60 s more with steady lamps, for information)
#   idle_over_bare_blink  that CPU over the CPU of a bare window (qap5100-bareblink)
#                     running beside it, which polls the same objects as often
#                     and blinks one lamp at the same rate
#
# Usage: sh bench/shell.sh <build dir>   (SHELL_BENCH_ROUNDS, SHELL_BENCH_IDLE_SECONDS)
set -eu
build=${1:-build}
for program in qap5100 qap5100-sim qap5100-barewindow qap5100-bareblink; do
  [ -x "$build/bin/$program" ] || { echo "shell bench: $build/bin/$program is missing; build first" >&2; exit 1; }
done
exec python3 "$(dirname "$0")/shell_bench.py" "$build/bin"
