#!/usr/bin/env bash
# The installed program with online content, as a user gets it: builds a variant whose site
# address is a local stand-in, installs it into a temporary DESTDIR, moves the build folder
# away and starts the installed window (offscreen) with consent stored. The four panes
# loading from the stand-in prove that the web-engine module came from the install tree.
# Usage: scripts/check-installed.sh [build folder]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/scripts/site-standin.sh"
build=$(realpath -m "${1:-build-install-check}")
port=${FENDREL_CHECK_PORT:-47614}
parked="$build.away"

cmake -S "$source_dir" -B "$build" -DFENDREL_BUILD_BENCH=OFF \
  -DFENDREL_SITE_BASE_ADDRESS="http://127.0.0.1:$port" >/dev/null
cmake --build "$build" -j2 --target fendrel fendrel-report fendrel_pane_engine fendrel_packaging_files >/dev/null

work=$(mktemp -d)
server_pid=
window_pid=
cleanup() {
  [[ -n "$window_pid" ]] && kill "$window_pid" 2>/dev/null
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null
  [[ -d "$parked" ]] && mv "$parked" "$build"
  rm -rf "$work"
}
trap cleanup EXIT
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
installed=$work/root/usr
mv "$build" "$parked"

# The command-line tool.
version=$("$installed/bin/fendrel-report" --version)
[[ $version == "fendrel-report 1.0" ]] || { echo "check-installed: --version printed '$version'" >&2; exit 1; }
"$installed/bin/fendrel-report" --amount 180000 --rate 4.25 --tax 0 --pmi 0 --term 15 \
  --start 2027-01-01 --locale en_US > "$work/report.txt"
grep -q '^Monthly payment: *\$1,354.10$' "$work/report.txt" \
  || { echo "check-installed: unexpected report:" >&2; cat "$work/report.txt" >&2; exit 1; }

# The window, online.
start_site_standin "$work" "$port"
write_consent_settings "$work/home/.config" 1
HOME=$work/home XDG_CONFIG_HOME= XDG_CACHE_HOME= QT_QPA_PLATFORM=offscreen \
  QTWEBENGINE_DISABLE_SANDBOX=1 "$installed/bin/fendrel" > "$work/window.log" 2>&1 &
window_pid=$!

panes=(/rates/view.php /software/tools.php /software/articles.php /software/lenders.php)
for ((i = 0; i < 1200; i++)); do
  loaded=0
  for p in "${panes[@]}"; do grep -q "^$p?.*QtWebEngine" "$work/requests.log" 2>/dev/null && loaded=$((loaded + 1)); done
  [[ $loaded == 4 ]] && break
  kill -0 "$window_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ $loaded != 4 ]]; then
  echo "check-installed: the installed window loaded $loaded of 4 panes; its output:" >&2
  cat "$work/window.log" >&2
  exit 1
fi
grep -q '^/software/update.dat' "$work/requests.log" \
  || { echo "check-installed: the installed window did not check for an update" >&2; exit 1; }
echo "check-installed: the installed fendrel-report and window (4 panes from the install tree) work"
