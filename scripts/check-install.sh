#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks the layout an installation must have,
# that the installed programs run, and that the desktop entry and AppStream data validate.
# With --deb, also builds the Debian package and checks its control data and file list.
# Usage: scripts/check-install.sh BUILD_DIR [--deb]
set -euo pipefail
build=$(cd "$1" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() {
  if [ ! -e "$prefix/$1" ]; then
    echo "missing: $1"
    fail=1
  fi
}
need bin/scrib
need bin/scrib-tool
need bin/scrib-tool-render
need bin/scrib-tool-sample
need bin/scrib-tool-print
need lib/scrib/modules/scrib-tool-settings.so
need lib/scrib/modules/scrib-tool-collation.so
need lib/scrib/modules/scrib-tool-discimage.so
need bin/scrib-tool-ocr
need lib/scrib/plugins/cite.so
need share/scrib/db
need share/applications/org.veld.Scrib.desktop
need share/metainfo/org.veld.Scrib.metainfo.xml
need share/icons/hicolor/scalable/apps/org.veld.Scrib.svg
need share/icons/hicolor/48x48/apps/org.veld.Scrib.png
need share/icons/hicolor/256x256/apps/org.veld.Scrib.png
for page in scrib scrib-tool scrib-tool-ocr scrib-tool-print scrib-tool-render scrib-tool-sample; do
  need share/man/man1/$page.1.gz
done
need share/doc/scrib/copyright
need share/doc/scrib/changelog.gz
need include/scrib/scrib_plugin.h
[ "$fail" -eq 0 ] || exit 1

version=$("$prefix/bin/scrib-tool" --version)
[ "$version" = "$("$prefix/bin/scrib" --version)" ] || { echo "scrib and scrib-tool disagree on the version"; exit 1; }
# The commands that run in other programs or modules work from the installed layout too.
"$prefix/bin/scrib-tool" render --help >/dev/null
"$prefix/bin/scrib-tool" sample --help >/dev/null
"$prefix/bin/scrib-tool" search --db "$prefix/share/scrib/db" --config-dir "$prefix" --title x >/dev/null 2>&1 ||
  [ $? -eq 1 ] || { echo "installed scrib-tool search did not run"; exit 1; }
echo "installed programs run: $version"
# The commands that scrib-tool hands to the programs and modules beside it.
"$prefix/bin/scrib-tool" render --help >/dev/null || { echo "scrib-tool render does not start"; exit 1; }
"$prefix/bin/scrib-tool" sample --help >/dev/null || { echo "scrib-tool sample does not start"; exit 1; }
"$prefix/bin/scrib-tool" print --help >/dev/null || { echo "scrib-tool print does not start"; exit 1; }
grep -q "^Exec=scrib %f$" "$prefix/share/applications/org.veld.Scrib.desktop" || { echo "desktop entry: bad Exec"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.veld.Scrib.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.veld.Scrib.metainfo.xml"
fi
for png in 48 256; do
  head -c 8 "$prefix/share/icons/hicolor/${png}x${png}/apps/org.veld.Scrib.png" | od -An -tx1 | grep -q "89 50 4e 47" ||
    { echo "icon ${png}: not a PNG"; exit 1; }
done

if [ "${2:-}" = "--deb" ]; then
  if ! command -v dpkg-shlibdeps >/dev/null; then
    echo "dpkg-shlibdeps not found: package check skipped"
    exit 0
  fi
  out=$(mktemp -d)
  trap 'rm -rf "$prefix" "$out"' EXIT
  (cd "$out" && cpack --config "$build/CPackConfig.cmake" -G DEB >/dev/null)
  deb=$(ls "$out"/scrib_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package $(basename "$deb"): Depends: $depends"
  for lib in libqt6widgets6 libtiff6 libjpeg62-turbo libqt6svg6 libstemmer0d libiso9660-11 libudf0; do
    echo "$depends" | grep -q "$lib" || { echo "package: $lib missing from Depends"; exit 1; }
  done
  files=$(dpkg-deb -c "$deb")
  grep -q "\./usr/bin/scrib$" <<<"$files" || { echo "package: no /usr/bin/scrib"; exit 1; }
  grep -q "\./usr/lib/scrib/plugins/cite.so$" <<<"$files" || { echo "package: no plug-in"; exit 1; }
  grep -q "\./usr/share/applications/org.veld.Scrib.desktop$" <<<"$files" || { echo "package: no desktop entry"; exit 1; }
fi
