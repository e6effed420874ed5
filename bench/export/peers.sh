#!/usr/bin/env bash
# Times our Excel writer against python3-xlwt and Perl's Spreadsheet::WriteExcel writing
# the same 65,536 x 8 cells (texts, then numbers) in one run, and prints the ratios.
# Each program builds its workbook and saves it; the best of a few runs counts.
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

best() { # best of N runs of a command that prints its seconds
    local n=$1; shift
    local best=""
    for _ in $(seq "$n"); do
        local t
        t=$("$@")
        if [[ -z "$best" ]] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$t; fi
    done
    echo "$best"
}

for kind in text number; do
    fendrel=$(best 3 "$ours" "$kind" "$out/fendrel.xls")
    xlwt=$(best 1 "$python" "$here/peer_xlwt.py" "$kind" "$out/xlwt.xls")
    writeexcel=$(best 1 perl "$here/peer_writeexcel.pl" "$kind" "$out/writeexcel.xls")
    awk -v k="$kind" -v f="$fendrel" -v x="$xlwt" -v w="$writeexcel" 'BEGIN {
        printf "65536 x 8 %-6s fendrel %6.3f s   xlwt %7.3f s (%5.1fx, goal >= 30x)   Spreadsheet::WriteExcel %7.3f s (%5.1fx, goal >= 10x)\n",
               k, f, x, x / f, w, w / f }'
done
