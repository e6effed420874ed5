#!/usr/bin/env bash
# Whole-process start-up of the window under Xvfb, from starting the process to its first
# painted frame: with online content allowed and a web site (a local stand-in on
# 127.0.0.1) that accepts every request and never answers, next to the same with online
# content declined. Also the time from quitting to the end of the process, which quits half
# a second after its first paint: closing must not wait for the transfers still under way.
# Configures its own build folder, because the site's address is fixed at build time.
# Usage: bench/online/silent_site.sh [ignored] [runs]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/scripts/site-standin.sh"
build=${FENDREL_ONLINE_BENCH_BUILD:-build-online-startup}
runs=${2:-15}
port=${FENDREL_BENCH_PORT:-47613}

build_online_probe "$build" "$port"
make_scratch_folder
start_site_standin "$work" "$port" --silent
for consent in 1 0; do write_consent_settings "$work/config$consent" "$consent"; done

# The web engine will not start its sandbox as root; the panes never load here anyway.
[[ $(id -u) -ne 0 ]] || export QTWEBENGINE_DISABLE_SANDBOX=1
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  program=$1 runs=$2 work=$3
  for ((i = 0; i < runs; i++)); do
    for consent in 1 0; do
      start=$(date +%s%N)
      XDG_CONFIG_HOME="$work/config$consent" "$program" --first-paint > "$work/out" 2>/dev/null
      ended=$(date +%s%N)
      painted=$(sed -n "s/^first-paint-epoch-ns //p" "$work/out")
      quit=$(sed -n "s/^quit-epoch-ns //p" "$work/out")
      echo "$consent $(( (painted - start) / 1000 )) $(( (ended - quit) / 1000 ))"
    done
  done' _ "$build/bench/online/online_startup_probe" "$runs" "$work" > "$work/results"

requests=$(cat "$work/requests.log" 2>/dev/null | wc -l)
awk -v runs="$runs" -v requests="$requests" '
  { n[$1]++; paint[$1, n[$1]] = $2; end[$1, n[$1]] = $3 }
  function median(kind, which,   a, i, j, t, count) {
    count = n[kind]
    for (i = 1; i <= count; i++) a[i] = (which == "paint") ? paint[kind, i] : end[kind, i]
    for (i = 2; i <= count; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return a[int((count + 1) / 2)] / 1e6
  }
  END {
    printf "start-up to first paint, content allowed, silent site: median %.3f s over %d runs (goal <= 0.25 s)\n", median(1, "paint"), n[1]
    printf "start-up to first paint, content declined:            median %.3f s over %d runs (goal <= 0.25 s)\n", median(0, "paint"), n[0]
    printf "quit to process end, content allowed, silent site:    median %.3f s (requests still pending)\n", median(1, "end")
    printf "quit to process end, content declined:                median %.3f s\n", median(0, "end")
    printf "requests the silent site received: %d\n", requests
  }' "$work/results"
