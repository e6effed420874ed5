#!/usr/bin/env bash
# Installs a build folder into a temporary prefix and checks what a user gets there.
# usage: installed_tree.sh BUILD_FOLDER SOURCE_FOLDER WITH_GUI(0|1) CHECK_TREE_REFERENCES(0|1)
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
gui=$3
check_references=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/usr
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" --strip > "$work/install.log"

app_id=example.fendrel.Fendrel
expected=(bin/fendrel-report share/man/man1/fendrel-report.1.gz share/doc/fendrel/copyright
          share/doc/fendrel/changelog.Debian.gz)
if [[ $gui == 1 ]]; then
  expected+=(bin/fendrel lib/fendrel/libfendrel_pane_engine.so share/man/man1/fendrel.1.gz
             share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml
             share/mime/packages/$app_id.xml
             share/icons/hicolor/scalable/apps/$app_id.svg)
  for size in 16 22 24 32 48 64 128 256; do
    expected+=(share/icons/hicolor/${size}x${size}/apps/$app_id.png)
  done
fi
for f in "${expected[@]}"; do
  [[ -f $prefix/$f ]] || fail "not installed: $f"
done
[[ ! -e $prefix/bin/Reports ]] || fail "bin/Reports installed: reports belong to the user's folders"

# Every PNG icon is the size of its folder.
for png in "$prefix"/share/icons/hicolor/*x*/apps/*.png; do
  [[ -f $png ]] || continue
  size=$(basename "$(dirname "$(dirname "$png")")")
  actual=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
  [[ $actual == "$size" ]] || fail "$png is $actual"
done

# Nothing installed may refer to the build or the source tree.
if [[ $check_references == 1 ]] && grep -rlF -e "$build" -e "$source_dir" "$prefix" > "$work/refs"; then
  fail "installed files refer to the build or source tree: $(tr '\n' ' ' < "$work/refs")"
fi

# The installed command-line tool prints what the built one prints.
version=$("$prefix/bin/fendrel-report" --version)
[[ $version == "fendrel-report 1.0" ]] || fail "--version printed '$version'"
args=(--amount 180000 --rate 4.25 --start 2027-01-31 --term 15 --format csv)
cmp -s <("$prefix/bin/fendrel-report" "${args[@]}") <("$build/cli/fendrel-report" "${args[@]}") \
  || fail "the installed fendrel-report prints another schedule than the built one"
LC_ALL=C.UTF-8 man --warnings -l -Tutf8 "$prefix/share/man/man1/fendrel-report.1.gz" 2> "$work/man.err" > /dev/null
[[ ! -s $work/man.err ]] || fail "manual page warnings: $(cat "$work/man.err")"

if [[ $gui == 1 ]]; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
  # The loan file type: the MIME database built from the installed package file knows it by
  # its pattern, and the menu entry opens it.
  update-mime-database "$prefix/share/mime" 2> "$work/mime.err" || fail "update-mime-database: $(cat "$work/mime.err")"
  grep -q '^application/x-fendrel-loan:\*\.fendrel$' "$prefix/share/mime/globs" 2> /dev/null \
    || fail "the MIME database has no *.fendrel pattern"
  grep -q '^MimeType=application/x-fendrel-loan;$' "$prefix/share/applications/$app_id.desktop" \
    || fail "the menu entry does not open loan files"
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" > "$work/as.log" \
    || fail "appstreamcli validate: $(cat "$work/as.log")"

  # The installed window starts and keeps running, for a user who declined online content
  # (the program carries no probe of its own: still running after five seconds is the pass).
  mkdir -p "$work/home/.config/Fendrel"
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"AllowContent"=dword:00000000\r\n' \
    > "$work/home/.config/Fendrel/settings.reg"
  status=0
  HOME=$work/home XDG_CONFIG_HOME= QT_QPA_PLATFORM=offscreen \
    timeout 5 "$prefix/bin/fendrel" > "$work/window.out" 2> "$work/window.err" || status=$?
  [[ $status == 124 ]] || fail "the installed window ended with status $status: $(cat "$work/window.err")"
fi

[[ $failures == 0 ]] && echo "installed tree OK ($(find "$prefix" -type f | wc -l) files)"
exit $((failures > 0))
