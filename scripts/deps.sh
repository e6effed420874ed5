#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need,
# and only those that are missing, so that a second run is instant.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  qt6-base-dev qt6-charts-dev qt6-webengine-dev qt6-svg-dev libqt6svg6
  libcurl4-openssl-dev libicu-dev nlohmann-json3-dev shared-mime-info
  xvfb xauth fonts-dejavu-core time
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-xlrd python3-olefile python3-xlwt
  openssl
  libspreadsheet-writeexcel-perl
  libreoffice-calc-nogui
  dbus-daemon
  librsvg2-bin optipng file dpkg-dev lintian desktop-file-utils appstream man-db
  clang libclang-rt-14-dev
  ccache
  libqt6printsupport6 qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  qpdf poppler-utils mupdf-tools
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
