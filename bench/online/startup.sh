#!/usr/bin/env bash
# Whole-process start-up of the window with online content allowed and the web site (a
# local stand-in on 127.0.0.1) answering: time from starting the process to its first
# painted frame and to all four web panes loaded, and the peak memory of the process tree
# (the program and the web engine's helper processes).
# Configures its own build folder, because the site's address is fixed at build time.
# Usage: bench/online/startup.sh [build folder] [runs]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/scripts/site-standin.sh"
build=${1:-build-online-startup}
runs=${2:-10}
port=${FENDREL_BENCH_PORT:-47613}

build_online_probe "$build" "$port"
make_scratch_folder
start_site_standin "$work" "$port"
write_consent_settings "$work/config" 1 '"ActiveTab"=dword:00000002'

# Sums the resident and proportional set sizes of a process and all its descendants every
# 10 ms while it runs; prints the peaks in KiB.
cat > "$work/sample.py" <<'PY'
import os, sys, time
root = int(sys.argv[1])
def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(c) for c in f.read().split()]
    except OSError:
        return []
def tree(pid):
    out = [pid]
    for c in children(pid):
        out += tree(c)
    return out
def kib(pid, field):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0
peak_rss = peak_pss = 0
while os.path.exists(f"/proc/{root}"):
    pids = tree(root)
    peak_rss = max(peak_rss, sum(kib(p, "Rss") for p in pids))
    peak_pss = max(peak_pss, sum(kib(p, "Pss") for p in pids))
    time.sleep(0.01)
print(peak_rss, peak_pss)
PY

# The web engine will not start its sandbox as root.
[[ $(id -u) -ne 0 ]] || export QTWEBENGINE_DISABLE_SANDBOX=1
XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  program=$1 runs=$2 work=$3
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$program" > "$work/out" 2>/dev/null &
    pid=$!
    python3 "$work/sample.py" "$pid" > "$work/mem" &
    sampler=$!
    wait "$pid" || { echo "run $i: the panes did not load" >&2; continue; }
    wait "$sampler"
    painted=$(sed -n "s/^first-paint-epoch-ns //p" "$work/out")
    loaded=$(sed -n "s/^panes-loaded-epoch-ns //p" "$work/out")
    echo "$(( (painted - start) / 1000 )) $(( (loaded - start) / 1000 )) $(cat "$work/mem")"
  done' _ "$build/bench/online/online_startup_probe" "$runs" "$work" > "$work/results"

awk -v runs="$runs" '
  { paint[NR] = $1; load[NR] = $2; if ($3 > rss) rss = $3; if ($4 > pss) pss = $4 }
  function median(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return a[int((n + 1) / 2)]
  }
  END {
    if (NR == 0) { print "no run completed"; exit 1 }
    printf "start-up to first paint (consent stored, site answering): median %.3f s over %d of %d runs\n", median(paint, NR) / 1e6, NR, runs
    printf "start-up to all four panes loaded: median %.3f s\n", median(load, NR) / 1e6
    printf "peak memory of the process tree: %.1f MiB resident (sum), %.1f MiB proportional\n", rss / 1024, pss / 1024
  }' "$work/results"
