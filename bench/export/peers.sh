#!/usr/bin/env bash
# Times our Excel writer against python3-xlwt and Perl's Spreadsheet::WriteExcel writing
# the same 65,536 x 8 cells (texts, then numbers), whole processes under GNU time, in
# interleaved rounds (ours, xlwt, WriteExcel, ours, ...), and prints the medians and the
# ratios. Wall time is what the goals speak of; CPU time (user + system, interpreter
# start-up included) is printed beside it, since a shared machine stretches wall times.
#
# usage: bench/export/peers.sh [BUILD_FOLDER] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
ours="$build/bench/export/excel_peer_writer"
[[ -x "$ours" ]] || { echo "peers.sh: $ours is not built" >&2; exit 1; }
# xlwt is a Debian package: use the system interpreter even when another python3 comes first.
python=$(command -v /usr/bin/python3 || command -v python3)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Runs a command under GNU time; appends "wall cpu peak-RSS-MiB" to the file $1.
measure() {
    local file=$1; shift
    /usr/bin/time -f '%e %U %S %M' -o "$out/time" "$@" > /dev/null
    awk '{ printf "%.3f %.3f %.1f\n", $1, $2 + $3, $4 / 1024 }' "$out/time" >> "$file"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for kind in text number; do
    : > "$out/f" ; : > "$out/x" ; : > "$out/p"
    for _ in $(seq "$rounds"); do
        measure "$out/f" "$ours" "$kind" "$out/fendrel.xls"
        measure "$out/x" "$python" "$here/peer_xlwt.py" "$kind" "$out/xlwt.xls"
        measure "$out/p" perl "$here/peer_writeexcel.pl" "$kind" "$out/writeexcel.xls"
    done
    fw=$(cut -d' ' -f1 "$out/f" | median); fc=$(cut -d' ' -f2 "$out/f" | median)
    xw=$(cut -d' ' -f1 "$out/x" | median); xc=$(cut -d' ' -f2 "$out/x" | median)
    pw=$(cut -d' ' -f1 "$out/p" | median); pc=$(cut -d' ' -f2 "$out/p" | median)
    fm=$(cut -d' ' -f3 "$out/f" | median); xm=$(cut -d' ' -f3 "$out/x" | median); pm=$(cut -d' ' -f3 "$out/p" | median)
    if [[ $kind == text ]]; then gx=15; gp=25; else gx=10; gp=10; fi
    awk -v k="$kind" -v n="$rounds" -v fw="$fw" -v fc="$fc" -v xw="$xw" -v xc="$xc" -v pw="$pw" -v pc="$pc" \
        -v fm="$fm" -v xm="$xm" -v pm="$pm" -v gx="$gx" -v gp="$gp" 'BEGIN {
        printf "65536 x 8 %s cells, whole process, median of %d interleaved rounds (wall s / cpu s, peak RSS):\n", k, n
        printf "  fendrel                  %7.3f / %7.3f  %6.1f MiB\n", fw, fc, fm
        printf "  xlwt                     %7.3f / %7.3f  %6.1f MiB   ratio %5.1fx wall, %5.1fx cpu (goal >= %dx)\n", xw, xc, xm, xw / fw, xc / fc, gx
        printf "  Spreadsheet::WriteExcel  %7.3f / %7.3f  %6.1f MiB   ratio %5.1fx wall, %5.1fx cpu (goal >= %dx)\n", pw, pc, pm, pw / fw, pc / fc, gp
    }'
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
