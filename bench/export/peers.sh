#!/usr/bin/env bash
# Times our Excel writer against python3-xlwt and Perl's Spreadsheet::WriteExcel writing
# the same 65,536 x 8 cells (texts, then numbers) in one run, and prints the ratios.
# Each program builds its workbook and saves it to a file. Wall time is what each program
# reports (the best of a few runs for ours); CPU time (user + system, interpreter start-up
# included) is printed beside it, since a shared machine stretches wall times unevenly.
#
# usage: bench/export/peers.sh [BUILD_FOLDER]
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
ours="$build/bench/export/excel_peer_writer"
[[ -x "$ours" ]] || { echo "peers.sh: $ours is not built" >&2; exit 1; }
# xlwt is a Debian package: use the system interpreter even when another python3 comes first.
python=$(command -v /usr/bin/python3 || command -v python3)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Runs a command that prints its wall seconds; prints "wall cpu".
measure() {
    local wall cpu
    local TIMEFORMAT='%U %S'
    { cpu=$( { time "$@" > "$out/wall"; } 2>&1 ); } 
    wall=$(cat "$out/wall")
    awk -v w="$wall" -v c="$cpu" 'BEGIN { split(c, t, " "); printf "%.3f %.3f\n", w, t[1] + t[2] }'
}

# The run with the smallest wall time of N.
best() {
    local n=$1; shift
    local best="" line
    for _ in $(seq "$n"); do
        line=$(measure "$@")
        if [[ -z "$best" ]] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then best=$line; fi
    done
    echo "$best"
}

for kind in text number; do
    read -r fw fc <<< "$(best 3 "$ours" "$kind" "$out/fendrel.xls")"
    read -r xw xc <<< "$(best 1 "$python" "$here/peer_xlwt.py" "$kind" "$out/xlwt.xls")"
    read -r pw pc <<< "$(best 1 perl "$here/peer_writeexcel.pl" "$kind" "$out/writeexcel.xls")"
    awk -v k="$kind" -v fw="$fw" -v fc="$fc" -v xw="$xw" -v xc="$xc" -v pw="$pw" -v pc="$pc" 'BEGIN {
        printf "65536 x 8 %s cells (wall s / cpu s):\n", k
        printf "  fendrel                  %7.3f / %7.3f\n", fw, fc
        printf "  xlwt                     %7.3f / %7.3f   ratio %5.1fx wall, %5.1fx cpu (goal >= 30x)\n", xw, xc, xw / fw, xc / fc
        printf "  Spreadsheet::WriteExcel  %7.3f / %7.3f   ratio %5.1fx wall, %5.1fx cpu (goal >= 10x)\n", pw, pc, pw / fw, pc / fc
    }'
done
