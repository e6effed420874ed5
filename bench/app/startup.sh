#!/usr/bin/env bash
# Whole-process start-up of the window with online content declined, under Xvfb: the time
# from starting the process to its first painted frame, and the peak resident memory.
# Usage: bench/app/startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
program="$build/bench/app/startup_probe"
[[ -x "$program" ]] || { echo "startup.sh: $program not built (configure with -DFENDREL_BUILD_BENCH=ON)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "startup.sh: xvfb-run missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/Fendrel"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"AllowContent"=dword:00000000\r\n' \
  > "$work/config/Fendrel/settings.reg"

# One X server for all runs, so that its own start-up is not counted.
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  program=$1 runs=$2 work=$3
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/rss" "$program" > "$work/out" 2>/dev/null
    painted=$(sed -n "s/^first-paint-epoch-ns //p" "$work/out")
    echo "$(( (painted - start) / 1000 )) $(tail -n 1 "$work/rss")"
  done' _ "$program" "$runs" "$work" > "$work/results"

sort -n "$work/results" | awk -v runs="$runs" '
  { us[NR] = $1; if ($2 > rss) rss = $2 }
  END {
    printf "start-up to first paint: median %.3f s, min %.3f s, max %.3f s over %d runs (goal <= 0.25 s)\n",
           us[int((NR + 1) / 2)] / 1e6, us[1] / 1e6, us[NR] / 1e6, runs
    printf "peak resident memory: %.1f MiB (goal <= 120 MiB)\n", rss / 1024
  }'
