#!/usr/bin/env bash
# The source package holds the tracked files and nothing else: the tree is laid out as a developer's
# is after scripts/build, scripts/run and scripts/package (build folders, a run folder with a game
# and its settings, packages, what dpkg-buildpackage leaves), and `dpkg-source -b .` is run in it.
#   source_test.sh SOURCE_DIR
set -u
src="$1"
command -v dpkg-source >/dev/null || { echo "dpkg-source is missing (dpkg-dev)"; exit 77; }
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "$src is no git checkout"; exit 77; }
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree="$d/veltrane"
mkdir -p "$tree"
git -C "$src" ls-files -z | (cd "$src" && tar --null -T - -cf -) | tar -C "$tree" -xf - || fail "copying the tracked files"
(cd "$tree" && find . -type f ! -type l | sed 's|^\./||' | LC_ALL=C sort) >"$d/tracked"
# What the scripts and a package build leave in a developer's tree.
for f in build/src/veltrane build/Testing/Temporary/LastTest.log build-ci/tools/vtdb build-package/veltrane_1_amd64.deb \
         build-package/veltrane-dbgsym_1_amd64.ddeb build-package/build.log run/Veltrane.mdb run/veltrane.ini run/Months/game1-turn1.mdb \
         obj-x86_64-linux-gnu/CMakeCache.txt debian/.debhelper/x debian/tmp/usr/games/veltrane debian/veltrane/DEBIAN/control \
         debian/veltrane-dbgsym/x debian/files debian/debhelper-build-stamp debian/veltrane.substvars debian/veltrane.debhelper.log \
         veltrane_1_amd64.deb veltrane_1_amd64.changes veltrane_1_amd64.buildinfo CMakeLists.txt.user; do
  mkdir -p "$(dirname "$tree/$f")"
  echo planted >"$tree/$f"
done
echo "[Settings]" >"$tree/run/veltrane.ini"
(cd "$tree" && dpkg-source -b . >"$d/source.log" 2>&1) || { cat "$d/source.log"; fail "dpkg-source -b ."; }
tarball=$(ls "$d"/veltrane_*.tar.* 2>/dev/null | head -1)
[ -s "$tarball" ] || fail "no source tarball: $(cat "$d/source.log")"
tar -tvf "$tarball" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^[^/]*/||' | LC_ALL=C sort >"$d/listed"
if ! cmp -s "$d/tracked" "$d/listed"; then
  diff "$d/tracked" "$d/listed" | head -40
  fail "the source tarball does not hold exactly the tracked files (< tracked only, > tarball only)"
fi
echo "the source tarball holds the $(wc -l <"$d/tracked") tracked files and nothing else"
