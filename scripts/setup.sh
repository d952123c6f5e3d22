#!/usr/bin/env bash
# Installs every Debian package the build and the tests need.
# Idempotent: when everything is present it prints nothing and touches nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  libsqlcipher-dev libssl-dev zlib1g-dev
  nlohmann-json3-dev libicu-dev libgd-dev libjpeg62-turbo-dev libxlsxwriter-dev
  libzip-dev libpugixml-dev libfreexl-dev python3-xlwt
  tcl8.6-dev tk8.6-dev libcpp-httplib-dev libqrencode-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev xvfb xauth fonts-noto-core fonts-noto-mono fonts-symbola fonts-wqy-microhei
  libasound2-dev libcups2-dev cups-daemon cups-client libpango1.0-dev libcairo2-dev poppler-utils
  libpoppler-cpp-dev qpdf
  xdg-utils
  # Label pictures and their checks: the preview fonts, barcodes read back from pictures.
  fonts-dejavu-core zbar-tools chromium
  # The scale dialog's connection check.
  iputils-ping
  # The monitor list (RandR, Xinerama heads) and the nested two-head server of the customer
  # display's window tests.
  libxrandr-dev libxinerama-dev xserver-xephyr
  # The Rongta scale upload helper's Windows build (run under Wine, which shops install).
  gcc-mingw-w64-i686
  # The phone web app's tests drive Chromium over WebDriver.
  chromium-driver
  # Remote help: shared-memory screen images, the pointer image, injected input.
  libxext-dev libxfixes-dev libxtst-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Qurulur: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The ZPL renderer the label tests draw ZPL jobs with, at the version its package.json and
# lock file pin, on this machine's Node.
zpl_dir="$(cd "$(dirname "$0")/../tests/zpl" && pwd)"
if command -v npm >/dev/null 2>&1 && [ ! -d "$zpl_dir/node_modules/zpl-renderer-js" ]; then
  echo "Qurulur: zpl-renderer-js"
  # Only the ZPL picture checks need it; they are skipped without it, so a machine that
  # cannot reach the package registry still builds and tests.
  (cd "$zpl_dir" && npm ci --no-audit --no-fund --silent >/dev/null) ||
    echo "zpl-renderer-js qurulmadı: ZPL şəkil yoxlamaları buraxılacaq"
fi
