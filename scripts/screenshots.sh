#!/usr/bin/env bash
# Light and dark screenshots of the main window and of each report page, taken under Xvfb
# by the program itself (its hidden option --screenshots), with online content off and a
# settings folder of their own, so the user's settings are neither read nor written.
#
#   scripts/screenshots.sh [FOLDER]    # default build/screenshots; build first (make build)
#
# FOLDER then holds light-window.png, light-page-1.png … light-page-3.png and the same for
# dark. The dark ones run under GTK's dark Adwaita theme with FENDREL_COLOR_SCHEME=dark, as a
# desktop whose settings portal prefers dark would (Xvfb has no portal).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/screenshots}
program=${FENDREL_PROGRAM:-$root/build/app/fendrel}
if [[ ! -x $program ]]; then
  echo "screenshots.sh: $program is missing; run make build first" >&2
  exit 1
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config/Fendrel" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"AllowContent"=dword:00000000\r\n' \
  >"$home/config/Fendrel/settings.reg"

shoot() {
  local name=$1 gtkTheme=$2 scheme=$3
  env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime" LANG=en_US.UTF-8 FENDREL_COLOR_SCHEME="$scheme" \
    QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME="$gtkTheme" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --screenshots "$out" "$name"
}

shoot light Adwaita light
shoot dark Adwaita:dark dark
# Smaller files, the same pixels (optipng comes with scripts/deps.sh).
if command -v optipng >/dev/null; then
  optipng -quiet -o5 "$out"/light-*.png "$out"/dark-*.png
fi
ls -1 "$out"/light-*.png "$out"/dark-*.png
