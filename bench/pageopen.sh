#!/bin/sh
# Pages against a distant device: the device simulator on loopback answers
# every request 300 ms late, and the main window opens every page of its
# menu PAGE_OPEN_ROUNDS times (5), offscreen. Reports, as the median of the
# rounds, the longest stall of the main thread while a page opens, reads and
# closes (a timer that should tick every 10 ms, how late its ticks come) and
# the time until a configuration page's opening reads are all in, in round
# trips of 300 ms; each page's own figures follow the overall ones:
#   ui_stall_ms             the worst page (target at most 100)
#   page_open_round_trips   the slowest of Wireless, Multi-SSID, Performance,
#                           Administrator Settings and LAN (target at most 4)
#   page_open_errors        boxes, failed reads, warnings logged
#
# Usage: sh bench/pageopen.sh <build dir>   (PAGE_OPEN_ROUNDS)
set -eu
build=${1:-build}
for program in qap5100-bench-pageopen qap5100-sim; do
  [ -x "$build/bin/$program" ] || { echo "page open bench: $build/bin/$program is missing; build first" >&2; exit 1; }
done
QT_QPA_PLATFORM=offscreen exec "$build/bin/qap5100-bench-pageopen" --rounds "${PAGE_OPEN_ROUNDS:-5}" --delay-ms 300
