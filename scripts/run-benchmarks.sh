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
  bash "$s" "$build"
done
