#!/usr/bin/env bash
# The Debian package itself: built the Debian way from debian/ (scripts/package; CPack's package
# target where debhelper or a build dependency is missing), its control fields, its contents, its
# hardening, lintian, and the programs unpacked from it started in a temporary root.
#   package_test.sh SOURCE_DIR BUILD_DIR
set -u
src="$1"
build="$2"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

version=$(sed -n '1s/^veltrane (\([^)]*\)).*/\1/p' "$src/debian/changelog")
[ -n "$version" ] || fail "debian/changelog names no version"
maintainer=$(sed -n 's/^Maintainer: *//p' "$src/debian/control")
address=$(echo "$maintainer" | sed -n 's/.*<\(.*\)>$/\1/p')
full=0
if command -v dpkg-buildpackage >/dev/null && command -v dh >/dev/null && (cd "$src" && dpkg-checkbuilddeps) 2>/dev/null; then
  full=1
  # The package is built in one folder of the user's cache, the same for every clone and every
  # run. ccache keys the package's compiles by their folder (so that they are the same bytes with
  # it or without, ccache_test.sh): in a new folder each run, every run compiled the whole Release
  # build afresh, most of the first round on two cores. One run at a time holds the folder.
  place="${VT_PACKAGE_TEST_DIR:-${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/veltrane/package-test}"
  if mkdir -p "$place" 2>/dev/null && [ -w "$place" ] && command -v flock >/dev/null; then
    exec 9>"$place.lock"
    start=$(date +%s)
    flock 9
    echo "the package's build folder $place, waited $(( $(date +%s) - start )) s for it"
  else
    place="$d/shared"
  fi
  made="$place/pkg-package"
  rm -rf "$made"
  # A source package `scripts/package --source` made before stays beside the binary packages.
  mkdir -p "$made"
  echo made >"$made/veltrane_1.dsc"
  echo made >"$made/veltrane_1.tar.xz"
  start=$(date +%s)
  # ccache's counts of this build alone, to see what came from the cache.
  export CCACHE_STATSLOG="$d/ccache-stats.log"
  VT_BUILD_DIR="$place/pkg" VT_JOBS="${VT_JOBS:-$(nproc)}" "$src/scripts/package" >"$d/package.log" 2>&1 ||
    { cat "$d/package.log"; fail "scripts/package"; }
  echo "dpkg-buildpackage took $(( $(date +%s) - start )) s"
  [ -s "$CCACHE_STATSLOG" ] && ccache --show-log-stats 2>/dev/null | grep -E '^ *(Hits|Misses):'
  out="$d/pkg-package"
  mv "$made" "$out"
  exec 9>&-
  deb="$out/veltrane_${version#*:}_amd64.deb"
  [ -s "$out/veltrane-dbgsym_${version#*:}_amd64.deb" ] || fail "no -dbgsym package: $(ls "$out")"
  for f in veltrane_1.dsc veltrane_1.tar.xz; do [ -e "$out/$f" ] || fail "scripts/package deleted the source package's $f"; done
elif [ "${CI:-}" = true ]; then
  # CI is where the Release build is compiled under -Werror and the package linted: a fallback
  # there would pass without either.
  (cd "$src" && dpkg-checkbuilddeps) 2>&1
  fail "CI must build the package from debian/, but dpkg-buildpackage, debhelper or a build dependency is missing (scripts/setup installs them)"
else
  echo "debhelper or a build dependency is missing: CPack's package target instead (no lintian)"
  (cd "$build" && cpack -G DEB >"$d/cpack.log" 2>&1) || { cat "$d/cpack.log"; fail "cpack"; }
  deb=$(ls "$build"/veltrane_*.deb)
fi
[ -s "$deb" ] || fail "no package $deb"

# Control fields: what apt show prints.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = veltrane ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), not debian/changelog's $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer: $(field Maintainer)"
case "$address" in *@localhost|*@localhost.*|"") fail "maintainer address: $maintainer" ;; esac
field Homepage | grep -q '^https://' || fail "Homepage: $(field Homepage)"
for lib in libqt6widgets6 libsqlcipher; do
  field Depends | grep -q "$lib" || fail "Depends names no $lib (shlibs): $(field Depends)"
done
field Description >"$d/description"
[ "$(wc -l <"$d/description")" -ge 3 ] || fail "the Description has no long part: $(cat "$d/description")"
long=$(awk 'length > 80' "$d/description")
[ -z "$long" ] || fail "Description lines over 80 characters: $long"
grep -q '^ *;' "$d/description" && fail "a Description line starts with ';': $(cat "$d/description")"

# Contents: the games layout, the desktop files, compressed manual pages, copyright and changelog.
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >"$d/contents"
expect="/usr/games/veltrane /usr/bin/vtdb /usr/libexec/veltrane/vtdb-results /usr/share/applications/org.veltrane.assistant.desktop
  /usr/share/metainfo/org.veltrane.assistant.metainfo.xml /usr/share/icons/hicolor/scalable/apps/veltrane.svg"
for s in 16 32 48 64 128 256; do expect="$expect /usr/share/icons/hicolor/${s}x${s}/apps/veltrane.png"; done
if [ $full -eq 1 ]; then
  expect="$expect /usr/share/man/man6/veltrane.6.gz /usr/share/man/man1/vtdb.1.gz
    /usr/share/doc/veltrane/copyright /usr/share/doc/veltrane/changelog.gz"
  grep -E '^/usr/share/man/.*[0-9]$' "$d/contents" && fail "an uncompressed manual page"
fi
for f in $expect; do
  grep -qxF "$f" "$d/contents" || fail "$f is not in the package:
$(cat "$d/contents")"
done
grep -qx '/usr/bin/veltrane' "$d/contents" && fail "veltrane in /usr/bin as well as /usr/games"

# Unpacked into a temporary root.
root="$d/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
u="$root/usr"
if [ $full -eq 1 ]; then
  # Hardened: bound at start, read-only relocations, fortified calls, stripped (symbols in -dbgsym).
  for p in games/veltrane bin/vtdb libexec/veltrane/vtdb-results; do
    readelf -d "$u/$p" | grep -q 'BIND_NOW\|FLAGS_1.* NOW' || fail "$p is not bound now"
    readelf -lW "$u/$p" | grep -q GNU_RELRO || fail "$p has no RELRO"
    readelf -sW --dyn-syms "$u/$p" | grep -q '__[a-z]*_chk' || fail "$p calls no fortified function"
    readelf -SW "$u/$p" | grep -q '\.debug_info' && fail "$p is not stripped"
  done
  grep -q "Copyright: .*" "$root/usr/share/doc/veltrane/copyright" || fail "copyright names no holder"
  grep -q "^License: GPL-3+$" "$root/usr/share/doc/veltrane/copyright" || fail "copyright's licence"
  # One contact address: the package's, the copyright's, the changelog's, the metainfo's and the program's.
  grep -q "^Upstream-Contact: $maintainer$" "$src/debian/copyright" || fail "copyright's contact is not $maintainer"
  grep -q "^ -- $maintainer  " "$src/debian/changelog" || fail "the changelog is not signed by $maintainer"
  lintian --fail-on error,warning --info "$out"/veltrane_"${version#*:}"_amd64.changes "$deb" >"$d/lintian.log" 2>&1 ||
    { cat "$d/lintian.log"; fail "lintian"; }
  echo "lintian: $(grep -c . "$d/lintian.log") lines"
  cat "$d/lintian.log"
fi
metainfo="$u/share/metainfo/org.veltrane.assistant.metainfo.xml"
grep -q "<update_contact>$address</update_contact>" "$metainfo" || fail "the metainfo's contact is not $address"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" || fail "the metainfo's licence"
grep -q "<id>org.veltrane.assistant</id>" "$metainfo" || fail "the metainfo's id"
grep -qa "$address" "$u/games/veltrane" || fail "the program does not name $address"
desktop="$u/share/applications/org.veltrane.assistant.desktop"
grep -q '^Exec=veltrane' "$desktop" || fail "the desktop entry does not start veltrane"

"$u/bin/vtdb" --version | grep -qx "vtdb (Veltrane Assistant) $version" || fail "unpacked vtdb --version: $("$u/bin/vtdb" --version)"
"$u/bin/vtdb" create "$d/made" >/dev/null || fail "unpacked vtdb create"
[ -s "$d/made/Veltrane.mdb" ] || fail "vtdb create made no game"
"$u/bin/vtdb" campaign "$d/camp" --races 2 --systems 4 --seed 1 >/dev/null || fail "unpacked vtdb campaign"
out=$(QT_QPA_PLATFORM=offscreen "$u/bin/vtdb" results "$d/camp" 2>&1) || fail "unpacked vtdb results: $out"
[ "$(ls "$d/camp/Results/"*.pdf | wc -l)" -eq 2 ] || fail "unpacked vtdb results wrote: $out"
# The program offscreen, no folder, a fresh home: its data folder is made, the owner's alone.
home="$d/home"
mkdir -p "$home"
(cd "$d" && env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen VELTRANE_QUIT_AFTER_MS=300 \
   timeout 300 "$u/games/veltrane" >"$d/run.log" 2>&1) || { cat "$d/run.log"; fail "unpacked veltrane without a folder"; }
for f in .local .local/share ".local/share/Veltrane Assistant"; do
  [ "$(stat -c %a "$home/$f")" = 700 ] || fail "$f made with mode $(stat -c %a "$home/$f")"
done
[ -s "$home/.local/share/Veltrane Assistant/Veltrane.mdb" ] || fail "no game in the data folder"
# The package's own installed-package test (debian/tests, autopkgtest's), run on the unpacked tree.
sh "$src/debian/tests/installed" "$root" >"$d/installed.log" 2>&1 || { cat "$d/installed.log"; fail "debian/tests/installed"; }
cat "$d/installed.log"
echo "package: 1 passed, 0 failed"
