#!/usr/bin/env bash
# Runs every benchmark binary of a build folder, then the peer comparisons.
set -euo pipefail
build=${1:-build}
shopt -s nullglob
for b in "$build"/bench/*/bench_*; do
  [[ -x "$b" && -f "$b" ]] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
for s in bench/*/*.sh; do
  echo "== $(basename "$s")"
  # The online start-up builds a variant with a local site address: in a folder of its own.
  if [[ $s == bench/online/startup.sh ]]; then
    bash "$s" "$build-online"
  else
    bash "$s" "$build"
  fi
done
