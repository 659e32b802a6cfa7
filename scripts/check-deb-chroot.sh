#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 chroot and uses it there: the only way to
# see that the package's dependencies are complete (a build machine has every library already).
# Needs root and the network; not part of the test suite.
#   scripts/check-deb-chroot.sh DEB [CHROOT_DIR]
# CHROOT_DIR (default /var/tmp/scrib-bookworm) is made with debootstrap when it does not exist.
set -euo pipefail

deb=$(realpath "${1:?usage: check-deb-chroot.sh DEB [CHROOT_DIR]}")
root=${2:-/var/tmp/scrib-bookworm}

if [[ ! -x "$root/bin/bash" ]]; then
  command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/scrib.deb"
mountpoint -q "$root/proc" || mount --bind /proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT

chroot "$root" /bin/bash -euo pipefail -c '
  export DEBIAN_FRONTEND=noninteractive XDG_RUNTIME_DIR=/tmp/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  apt-get update -q >/dev/null
  apt-get install -y -q /tmp/scrib.deb >/tmp/scrib-install.log
  scrib --version
  scrib-tool --version
  rm -rf /tmp/sample
  scrib-tool sample --out /tmp/sample
  scrib-tool search --db /tmp/sample/db --config-dir /tmp/sample/config --title "dipole antenna"
  scrib-tool print --db /tmp/sample/db --config-dir /tmp/sample/config --discs /tmp/sample/discs \
    --pub RCM --year 1994 --month 1 --label C1 --out /tmp/sample/page.pdf
  test -s /tmp/sample/page.pdf
  echo "installed package works in a clean chroot"
'
