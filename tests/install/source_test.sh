#!/usr/bin/env bash
# The source package holds the tracked files and nothing else, whatever the tree holds. A git
# copy of the tracked files gets what scripts/build, scripts/run and scripts/package leave, a game
# folder made by vtdb (settings with the key, databases, kept months, results), a second game
# folder with the referee's pictures, flags, hull icons, tunes and theme lists (and one whose
# folders are written in small letters), a game and its settings kept under other names, an
# IDE's build folders, bare core files, and editors' backups, swap and lock files and merge
# leftovers; each planted file that reaches a tarball fails the test by its kind.
#   source_test.sh SOURCE_DIR BUILD_DIR ROUTE, one of
#     tracked        scripts/package --source holds exactly the tracked files
#     clones         it is the same bytes from two clones of one commit made under umask 022 and 077
#     in-tree        dpkg-source -b . in the tree holds exactly the tracked files
#     build-in-tree  dpkg-buildpackage -S refuses while the tree holds an untracked file no pattern
#                    leaves out, naming it, and without one makes the package (exactly the tracked
#                    files) and deletes no file of the user's
set -u
src="$1"
build="$2"
route="$3"
command -v dpkg-source >/dev/null || { echo "dpkg-source is missing (dpkg-dev)"; exit 77; }
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "$src is no git checkout"; exit 77; }
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
git() { command git -c user.name=Test -c user.email=test@veltrane.org -c init.defaultBranch=main "$@"; }

tree="$d/veltrane"
mkdir -p "$tree"
git -C "$src" ls-files -z | (cd "$src" && tar --null -T - -cf -) | tar -C "$tree" -xf - || fail "copying the tracked files"
(cd "$tree" && find . -type f ! -type l | sed 's|^\./||' | LC_ALL=C sort) >"$d/tracked"
(cd "$tree" && git init -q && git add -A && git commit -qm "The source") || fail "a commit in the copy"

# plant KIND FILE...: the files, each remembered with its kind.
plant() {
  local kind=$1 f
  shift
  for f in "$@"; do
    mkdir -p "$(dirname "$tree/$f")"
    echo planted >"$tree/$f"
    printf '%s\t%s\n' "$f" "$kind" >>"$d/planted"
  done
}
plant "a build's or a package build's leftover" build/src/veltrane build/Testing/Temporary/LastTest.log build-ci/tools/vtdb \
      build-package/veltrane_1_amd64.deb build-package/veltrane-dbgsym_1_amd64.ddeb build-package/build.log \
      obj-x86_64-linux-gnu/CMakeCache.txt debian/.debhelper/x debian/tmp/usr/games/veltrane debian/veltrane/DEBIAN/control \
      debian/veltrane-dbgsym/x debian/files debian/debhelper-build-stamp debian/veltrane.substvars debian/veltrane.debhelper.log \
      veltrane_1_amd64.deb veltrane_1_amd64.changes veltrane_1_amd64.buildinfo
plant "the run folder" run/Veltrane.mdb run/veltrane.ini run/Months/game1-turn1.mdb run/core
plant "an IDE's build folder or settings" cmake-build-debug/CMakeCache.txt cmake-build-release/src/veltrane out/build/x64-debug/CMakeCache.txt \
      .vs/slnx.sqlite CMakeUserPresets.json CMakeLists.txt.user CMakeLists.txt.user.4.6 .vscode/settings.json .idea/workspace.xml \
      .cache/clangd/index/x.idx compile_commands.json src/veltrane.kdev4
plant "a core file" core core.4711 tools/core src/races/core build-ci/core
plant "an editor's file" README.md~ src/core/numbers.cpp~ .CMakeLists.txt.swp src/core/.numbers.cpp.swo \
      README.md.kate-swp src/core/.numbers.cpp.kate-swp '#README.md#' 'src/core/#numbers.cpp#' .#README.md \
      CMakeLists.txt.orig src/core/numbers.cpp.rej debian/rules.bak src/core/numbers.cpp.bak
plant "a game or its settings under another name" saved/veltrane.ini.old saved/campaign.ini saved/Veltrane.mdb.2026-12-01 \
      saved/Veltrane-old.MDB saved/Report.mdb.bak saved/veltrane.cfg saved/veltrane.cfg.old saved/veltrane.conf \
      saved/Veltrane-2026-12.db saved/Veltrane-backup.db saved/Veltrane.db-journal saved/Veltrane.DB.2026 saved/game.sqlite3
for f in saved/veltrane.ini.old saved/veltrane.cfg saved/veltrane.conf; do printf '[Database]\nDatabasePassword=secret\n' >"$tree/$f"; done
# A game folder, as `scripts/run NAME` makes it and a campaign fills it.
game="$(cd "$tree" && mktemp -d "campaign-XXXXXX")"
vtdb="$build/tools/vtdb"
[ -x "$vtdb" ] || fail "no vtdb in $build (the build makes it)"
"$vtdb" campaign "$tree/$game" --races 2 --systems 4 --seed 1 >"$d/vtdb.log" 2>&1 || { cat "$d/vtdb.log"; fail "vtdb campaign"; }
"$vtdb" month "$tree/$game" >"$d/vtdb.log" 2>&1 || { cat "$d/vtdb.log"; fail "vtdb month"; }
[ -n "$(ls "$tree/$game/Months")" ] || fail "vtdb month kept no month"
grep -q . "$tree/$game/veltrane.ini" || fail "the game folder has no settings"
(cd "$tree" && find "$game" -type f) | while read -r f; do printf '%s\t%s\n' "$f" "a game folder's file"; done >>"$d/planted"
plant "a game folder's file" "$game/Veltrane.mdb-journal" "$game/Results/turn1-race1-Zarq.pdf"
plant "a game folder's pictures, flags, hull icons, tunes or theme lists" second/Races/Race001.bmp second/Flags/flag0001.jpg \
      second/Ships/hull01.bmp second/Music/theme.mid second/Music/march.mp3 second/System.txt second/Class.txt second/Rank.txt \
      small/races/Race002.BMP small/flags/FLAG0002.JPG small/ships/hull02.gif small/music/theme.wav small/music/march.ogg
plant "a game folder's file" second/veltrane.ini second/Veltrane.mdb second/Report.mdb

# held TARBALL ROUTE: fails for each planted file the tarball holds, and for any other file it
# holds beyond the tracked ones.
held() {
  local f kind bad=0
  tar -tvf "$1" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^[^/]*/||' | LC_ALL=C sort >"$d/listed"
  while IFS=$'\t' read -r f kind; do
    if grep -qxF -- "$f" "$d/listed"; then echo "FAIL: $2: $kind reaches the tarball: $f"; bad=1; fi
  done <"$d/planted"
  if ! cmp -s "$d/tracked" "$d/listed"; then
    diff "$d/tracked" "$d/listed" | head -40
    echo "FAIL: $2: the tarball does not hold exactly the tracked files (< tracked only, > tarball only)"
    bad=1
  fi
  [ $bad = 0 ] || exit 1
}

case $route in
tracked)
  # What `scripts/package` made before stays beside the source package.
  mkdir -p "$d/pkg-package"
  binaries="veltrane_1_amd64.deb veltrane-dbgsym_1_amd64.deb veltrane_1_amd64.changes veltrane_1_amd64.buildinfo"
  for f in $binaries; do echo made >"$d/pkg-package/$f"; done
  VT_BUILD_DIR="$d/pkg" "$tree/scripts/package" --source >"$d/package.log" 2>&1 || { cat "$d/package.log"; fail "scripts/package --source"; }
  ls "$d"/pkg-package/veltrane_*.dsc >/dev/null 2>&1 || fail "scripts/package --source made no .dsc"
  for f in $binaries; do [ -e "$d/pkg-package/$f" ] || fail "scripts/package --source deleted $f"; done
  held "$(ls "$d"/pkg-package/veltrane_*.tar.*)" "scripts/package --source"
  echo "scripts/package --source: the $(wc -l <"$d/tracked") tracked files and nothing else"
  ;;
clones)
  # Two clones of the commit, one made under a umask that gives 0600 and 0700 files.
  for mask in 022 077; do
    (umask "$mask" && git clone -q "$tree" "$d/clone$mask" && VT_BUILD_DIR="$d/b$mask" "$d/clone$mask/scripts/package" --source) \
      >"$d/clone$mask.log" 2>&1 &
  done
  wait
  for mask in 022 077; do
    ls "$d/b$mask-package"/veltrane_*.tar.* >/dev/null 2>&1 || { cat "$d/clone$mask.log"; fail "scripts/package --source in a clone made under umask $mask"; }
  done
  for f in "$d"/b022-package/veltrane_*; do
    cmp -s "$f" "$d/b077-package/$(basename "$f")" || fail "$(basename "$f") differs between clones made under umask 022 and 077"
  done
  tar -tvf "$(ls "$d"/b077-package/veltrane_*.tar.*)" | awk '$1 !~ /^[dl]/ && $1 !~ /^-rw-r--r--$|^-rwxr-xr-x$/' | head -5 >"$d/modes"
  [ ! -s "$d/modes" ] || fail "the tarball from a clone under umask 077 holds modes of its own: $(cat "$d/modes")"
  echo "scripts/package --source: the same bytes from clones under umask 022 and 077"
  ;;
in-tree)
  (cd "$tree" && dpkg-source -b . >"$d/source.log" 2>&1) || { cat "$d/source.log"; fail "dpkg-source -b ."; }
  held "$(ls "$d"/veltrane_*.tar.*)" "dpkg-source -b ."
  echo "dpkg-source -b . in the tree: the $(wc -l <"$d/tracked") tracked files and nothing else"
  ;;
build-in-tree)
  if ! command -v dh >/dev/null; then
    [ "${CI:-}" = true ] && fail "debhelper is missing"
    echo "debhelper is missing"
    exit 77
  fi
  # An untracked file that no pattern leaves out: a source build is refused, naming it.
  echo "To do: the sector map" >"$tree/notes.txt"
  if (cd "$tree" && dpkg-buildpackage -S -us -uc -d >"$d/dbp.log" 2>&1); then fail "dpkg-buildpackage -S took the tree with notes.txt untracked"; fi
  grep -q "^  notes.txt$" "$d/dbp.log" || { tail -20 "$d/dbp.log"; fail "dpkg-buildpackage -S refused without naming notes.txt"; }
  ls "$d"/veltrane_*.tar.* >/dev/null 2>&1 && fail "the refused build left a source package"
  rm "$tree/notes.txt"
  (cd "$tree" && dpkg-buildpackage -S -us -uc -d >"$d/dbp.log" 2>&1) || { tail -30 "$d/dbp.log"; fail "dpkg-buildpackage -S"; }
  held "$(ls "$d"/veltrane_*.tar.*)" "dpkg-buildpackage -S"
  # What the user made is all there still (the build's own leftovers may go).
  while IFS=$'\t' read -r f kind; do
    case $kind in "a build's"*) continue ;; esac
    [ -e "$tree/$f" ] || fail "dpkg-buildpackage -S deleted $kind: $f"
  done <"$d/planted"
  echo "dpkg-buildpackage -S in the tree: the $(wc -l <"$d/tracked") tracked files and nothing else; $(wc -l <"$d/planted") files planted, none of the user's deleted"
  ;;
*) fail "usage: source_test.sh SOURCE_DIR BUILD_DIR tracked|clones|in-tree|build-in-tree" ;;
esac
