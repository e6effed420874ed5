#!/usr/bin/env bash
# Linear in the sheets and the memory of a save: runs excel_scaling (1, 2 and 4 sheets of
# 65,536 x 8 texts, build and save in interleaved rounds) with the machine's load beside it.
#
# usage: bench/export/scaling.sh [BUILD_FOLDER] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-9}
program="$build/bench/export/excel_scaling"
[[ -x "$program" ]] || { echo "scaling.sh: $program is not built" >&2; exit 1; }
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$program" "$rounds"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
