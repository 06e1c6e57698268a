#!/usr/bin/env bash
# The installed program: `cmake --install` of the build into a temporary folder holds the programs,
# desktop entry, icons, metainfo and manual pages; the validators pass them where installed; the
# programs run from there, and veltrane started without a folder makes its game in the user's data
# folder.
#   install_test.sh BUILD_DIR
set -u
build="$1"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

root="$d/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$d/install.log" 2>&1 || { cat "$d/install.log"; fail "cmake --install"; }
u="$root/usr"
# Debian's games layout: the program in games, the tool in bin; desktop files named by the AppStream id.
desktop=share/applications/org.veltrane.assistant.desktop
metainfo=share/metainfo/org.veltrane.assistant.metainfo.xml
for f in games/veltrane bin/vtdb libexec/veltrane/vtdb-results $desktop share/icons/hicolor/scalable/apps/veltrane.svg \
         $metainfo share/man/man6/veltrane.6 share/man/man1/vtdb.1; do
  [ -s "$u/$f" ] || fail "$f is not installed"
done
for s in 16 32 48 64 128 256; do
  f="$u/share/icons/hicolor/${s}x${s}/apps/veltrane.png"
  [ -s "$f" ] || fail "the ${s}px icon is not installed"
  file "$f" 2>/dev/null | grep -q "$s x $s" || ! command -v file >/dev/null || fail "the ${s}px icon is $(file -b "$f")"
done
[ -e "$u/bin/veltrane" ] && fail "veltrane in bin as well as in games"
[ -x "$u/games/veltrane" ] && [ -x "$u/bin/vtdb" ] || fail "the programs are not executable"
grep -q '^Categories=.*Game;StrategyGame;' "$u/$desktop" || fail "the desktop entry's categories"
grep -q '^Exec=veltrane' "$u/$desktop" || fail "the desktop entry does not start veltrane"
grep -qx 'TryExec=veltrane' "$u/$desktop" || fail "the desktop entry has no TryExec=veltrane"
version=$("$u/bin/vtdb" --version | awk '{ print $NF }')
# The version has one place, debian/changelog: the programs print its whole Debian version, the
# metainfo and the manual pages name its release.
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
changelog=$(sed -n '1s/^veltrane (\([^)]*\)).*/\1/p' "$src/debian/changelog")
release=$(cmake -DCHANGELOG="$src/debian/changelog" -P "$src/cmake/version.cmake" 2>&1 | sed -n 2p)
[ -n "$release" ] || fail "cmake/version.cmake finds no release in debian/changelog"
[ "$version" = "$changelog" ] || fail "vtdb says version $version, debian/changelog $changelog"
grep -q "Veltrane Assistant $release\"" "$u/share/man/man1/vtdb.1" || fail "vtdb(1) does not carry $release"
grep -q "release version=\"$release\"" "$u/$metainfo" || fail "the metainfo's release is not $release"
grep -q "Veltrane Assistant $release\"" "$u/share/man/man6/veltrane.6" || fail "veltrane(6) does not carry $release"
grep -q '<url type="homepage">https://' "$u/$metainfo" || fail "the metainfo has no homepage"
grep -q '<developer_name>.' "$u/$metainfo" || fail "the metainfo names no developer"
# Its screenshot is one of the README's, published under the homepage.
shot=$(sed -n 's|.*<image>.*/screenshots/\(.*\)</image>.*|\1|p' "$u/$metainfo")
[ -n "$shot" ] && [ -s "$(dirname "$0")/../../docs/screenshots/$shot" ] || fail "the metainfo's screenshot is not in docs/screenshots: $shot"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$u/$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$u/$metainfo" >"$d/as.log" 2>&1 || { cat "$d/as.log"; fail "appstreamcli validate"; }
fi
if command -v man >/dev/null; then
  for m in man6/veltrane.6 man1/vtdb.1; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$u/share/man/$m" 2>&1 >/dev/null) || fail "man $m"
    [ -z "$out" ] || fail "man $m warns: $out"
  done
  page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$u/share/man/man6/veltrane.6" 2>/dev/null)
  echo "$page" | grep -q '^FILES' || fail "veltrane(6) has no FILES section"
  for f in veltrane.ini Veltrane.mdb Months/ Results/; do
    echo "$page" | sed -n '/^FILES/,/^[A-Z]/p' | grep -qF "FOLDER/$f" || fail "veltrane(6)'s FILES names no $f"
  done
  echo "$page" | grep -qF '(such as -platform NAME) are taken' || fail "veltrane(6) on Qt's options: $(echo "$page" | grep -F 'such as')"
fi

# The installed vtdb, away from the build.
cd "$d"
"$u/bin/vtdb" --version | grep -qxF "vtdb (Veltrane Assistant) $changelog" || fail "installed vtdb --version"
"$u/games/veltrane" --version 2>&1 | grep -q "Veltrane Assistant $version" || fail "installed veltrane --version: $("$u/games/veltrane" --version 2>&1)"
"$u/bin/vtdb" create "$d/empty" >/dev/null || fail "installed vtdb create"
# The command line before any display: no DISPLAY, the X11 platform asked for. Qt's own options
# are taken with --version and --help; a wrong argument gets the usage and status 2.
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 300 "$u/games/veltrane" "$@"; }
nodisplay -platform offscreen --version 2>&1 | grep -qx "Veltrane Assistant $version" || fail "veltrane -platform offscreen --version"
nodisplay --platform offscreen --help 2>&1 | grep -q "^Usage: veltrane \[options\] \[FOLDER\]" || fail "veltrane --platform offscreen --help"
for args in "--bogus" "-x" "one two" "-platform" "--version=2"; do
  # shellcheck disable=SC2086
  out=$(nodisplay $args 2>&1); rc=$?
  [ $rc -eq 2 ] || fail "veltrane $args ended $rc: $out"
  echo "$out" | grep -q "^Usage: veltrane " || fail "veltrane $args gives no usage: $out"
done
# The window's class is the program's name, which the desktop entry names for its start-up notice.
class=$(nodisplay --version | sed "s/ $version\$//")
grep -qx "StartupWMClass=$class" "$u/$desktop" || fail "StartupWMClass is not the window's class $class"
"$u/bin/vtdb" campaign "$d/game" --races 2 --systems 4 --seed 1 >/dev/null || fail "installed vtdb campaign"
[ "$("$u/bin/vtdb" races "$d/game" | wc -l)" -eq 2 ] || fail "installed vtdb races: $("$u/bin/vtdb" races "$d/game")"
# Its results are written by the helper installed beside it, found from where vtdb is.
out=$(QT_QPA_PLATFORM=offscreen "$u/bin/vtdb" results "$d/game" 2>&1) || fail "installed vtdb results: $out"
[ "$(ls "$d/game/Results/"*.pdf | wc -l)" -eq 2 ] || fail "installed vtdb results wrote: $out"

# Started from the menu: no folder, a fresh home; the game goes into the data folder.
home="$d/home"
mkdir -p "$home" "$d/elsewhere"
cd "$d/elsewhere"
HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen VELTRANE_QUIT_AFTER_MS=300 \
  timeout 300 "$u/games/veltrane" >"$d/run.log" 2>&1
rc=$?
[ $rc -eq 0 ] || { cat "$d/run.log"; fail "veltrane without a folder ended $rc"; }
game="$home/data/Veltrane Assistant"
for f in Veltrane.mdb Report.mdb veltrane.ini; do
  [ -s "$game/$f" ] || fail "no $f in the data folder (found: $(find "$home" -type f | tr '\n' ' '))"
done
[ "$(stat -c %a "$game")" = 700 ] || fail "the data folder is open to others: $(stat -c %a "$game")"
[ -z "$(ls -A "$d/elsewhere")" ] || fail "veltrane wrote into the folder it was started in: $(ls -A "$d/elsewhere")"
"$u/bin/vtdb" check "$game/Veltrane.mdb" >/dev/null || fail "the game it made is not complete"
# A second start opens the same game; a named folder is made and used.
sum=$(md5sum <"$game/veltrane.ini")
HOME="$home" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen VELTRANE_QUIT_AFTER_MS=300 \
  timeout 300 "$u/games/veltrane" "$d/named" >"$d/run.log" 2>&1 || { cat "$d/run.log"; fail "veltrane FOLDER"; }
[ -s "$d/named/Veltrane.mdb" ] || fail "veltrane FOLDER made no game there"
[ "$sum" = "$(md5sum <"$game/veltrane.ini")" ] || fail "the data folder's settings changed"
echo "installed: passed"
