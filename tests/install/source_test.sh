#!/usr/bin/env bash
# The source package holds the tracked files and nothing else, whatever the tree holds: a copy of
# the tracked files (a git checkout of its own) gets what scripts/build, scripts/run and
# scripts/package leave, a game folder under a name of this test's choosing (made by vtdb when the
# build has it: settings with the key, databases, kept months, results, and the referee's pictures
# and tunes), an editor's, an IDE's and a crash's leftovers. `scripts/package --source` (from the
# tracked files) is held to exactly them; `dpkg-source -b .` in the tree (debian/source/options'
# patterns) too, on all of it but the pictures, tunes and a bare `core` file, which no name
# pattern can tell from the source.
#   source_test.sh SOURCE_DIR [BUILD_DIR]
set -u
src="$1"
build="${2:-}"
command -v dpkg-source >/dev/null || { echo "dpkg-source is missing (dpkg-dev)"; exit 77; }
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "$src is no git checkout"; exit 77; }
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree="$d/veltrane"
mkdir -p "$tree"
git -C "$src" ls-files -z | (cd "$src" && tar --null -T - -cf -) | tar -C "$tree" -xf - || fail "copying the tracked files"
(cd "$tree" && find . -type f ! -type l | sed 's|^\./||' | LC_ALL=C sort) >"$d/tracked"
(cd "$tree" && git init -q && git add -A) || fail "git add in the copy"
plant() {
  for f in "$@"; do
    mkdir -p "$(dirname "$tree/$f")"
    echo planted >"$tree/$f"
  done
}
# What the scripts and a package build leave in a developer's tree.
plant build/src/veltrane build/Testing/Temporary/LastTest.log build-ci/tools/vtdb build-package/veltrane_1_amd64.deb \
      build-package/veltrane-dbgsym_1_amd64.ddeb build-package/build.log run/Veltrane.mdb run/veltrane.ini run/Months/game1-turn1.mdb \
      obj-x86_64-linux-gnu/CMakeCache.txt debian/.debhelper/x debian/tmp/usr/games/veltrane debian/veltrane/DEBIAN/control \
      debian/veltrane-dbgsym/x debian/files debian/debhelper-build-stamp debian/veltrane.substvars debian/veltrane.debhelper.log \
      veltrane_1_amd64.deb veltrane_1_amd64.changes veltrane_1_amd64.buildinfo CMakeLists.txt.user
# Editors, IDEs and tools.
plant README.md~ src/core/numbers.cpp~ .CMakeLists.txt.swp src/core/.numbers.cpp.swo .vscode/settings.json \
      .idea/workspace.xml .cache/clangd/index/x.idx compile_commands.json core.4711
# A game folder, as `scripts/run NAME` makes it and a campaign fills it.
game="$(cd "$tree" && mktemp -d "campaign-XXXXXX")"
vtdb="$build/tools/vtdb"
if [ -n "$build" ] && [ -x "$vtdb" ]; then
  "$vtdb" campaign "$tree/$game" --races 2 --systems 4 --seed 1 >"$d/vtdb.log" 2>&1 || { cat "$d/vtdb.log"; fail "vtdb campaign"; }
  "$vtdb" month "$tree/$game" >"$d/vtdb.log" 2>&1 || { cat "$d/vtdb.log"; fail "vtdb month"; }
  [ -n "$(ls "$tree/$game/Months")" ] || fail "vtdb month kept no month"
else
  plant "$game/veltrane.ini" "$game/Veltrane.mdb" "$game/Report.mdb" "$game/Months/game1-turn1.mdb"
fi
plant "$game/Veltrane.mdb-journal" "$game/Results/turn1-race1-Zarq.pdf"
grep -q . "$tree/$game/veltrane.ini" || fail "the game folder has no settings"
(cd "$tree" && find "$game" -type f | LC_ALL=C sort) >"$d/game"

# The tracked route.
VT_BUILD_DIR="$d/pkg" "$tree/scripts/package" --source >"$d/package.log" 2>&1 || { cat "$d/package.log"; fail "scripts/package --source"; }
tarball=$(ls "$d"/pkg-package/veltrane_*.tar.* 2>/dev/null | head -1)
[ -s "$tarball" ] || fail "scripts/package --source made no tarball: $(cat "$d/package.log")"
ls "$d"/pkg-package/veltrane_*.dsc >/dev/null 2>&1 || fail "scripts/package --source made no .dsc"
listed() { tar -tvf "$1" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^[^/]*/||' | LC_ALL=C sort; }
# The pictures, tunes and a core file, which only the tracked route can leave out.
plant "$game/Races/Race001.bmp" "$game/Flags/flag0001.jpg" "$game/Ships/hull01.bmp" "$game/Music/theme.mid" core
rm -rf "$d/pkg-package"
VT_BUILD_DIR="$d/pkg" "$tree/scripts/package" --source >"$d/package.log" 2>&1 || { cat "$d/package.log"; fail "scripts/package --source"; }
listed "$(ls "$d"/pkg-package/veltrane_*.tar.*)" >"$d/listed"
if ! cmp -s "$d/tracked" "$d/listed"; then
  diff "$d/tracked" "$d/listed" | head -40
  fail "scripts/package --source: the tarball does not hold exactly the tracked files (< tracked only, > tarball only)"
fi
rm -rf "$tree/$game/Races" "$tree/$game/Flags" "$tree/$game/Ships" "$tree/$game/Music" "$tree/core"

# In the tree itself.
(cd "$tree" && dpkg-source -b . >"$d/source.log" 2>&1) || { cat "$d/source.log"; fail "dpkg-source -b ."; }
tarball=$(ls "$d"/veltrane_*.tar.* 2>/dev/null | head -1)
[ -s "$tarball" ] || fail "no source tarball: $(cat "$d/source.log")"
listed "$tarball" >"$d/listed"
if ! cmp -s "$d/tracked" "$d/listed"; then
  diff "$d/tracked" "$d/listed" | head -40
  fail "dpkg-source -b .: the tarball does not hold exactly the tracked files (< tracked only, > tarball only)"
fi
echo "the source tarball holds the $(wc -l <"$d/tracked") tracked files and nothing else; the game folder $game held $(wc -l <"$d/game") files"
