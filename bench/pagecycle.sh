#!/bin/sh
# Endurance: the main window against the device simulator on loopback opens
# and closes every page of its menu PAGE_CYCLES times (500), offscreen, and
# reports the growth of resident memory from the end of a warm-up of 20
# cycles to the end and every error it met (boxes shown, failed reads,
# warnings logged):
#   page_cycle_rss_growth_percent  (target under 5)
#   page_cycle_errors
#
# Usage: sh bench/pagecycle.sh <build dir>   (PAGE_CYCLES)
set -eu
build=${1:-build}
for program in qap5100-bench-pagecycle qap5100-sim; do
  [ -x "$build/bin/$program" ] || { echo "page cycle bench: $build/bin/$program is missing; build first" >&2; exit 1; }
done
QT_QPA_PLATFORM=offscreen exec "$build/bin/qap5100-bench-pagecycle" --cycles "${PAGE_CYCLES:-500}" --warmup 20
