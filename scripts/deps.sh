#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the viewer need, when any is missing.
# Usage: scripts/deps.sh [extra-package...]
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config python3 qt6-base-dev libgl-dev libtiff-dev libjpeg62-turbo-dev
          libstemmer-dev libicu-dev libspng-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev clang
          libclang-rt-14-dev libqt6svg6 fonts-dejavu-core xvfb xauth clang-format xorriso genisoimage libiso9660-dev libudf-dev dpkg-dev appstream
          desktop-file-utils poppler-utils libtesseract-dev tesseract-ocr-eng lintian libxml2-utils "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
