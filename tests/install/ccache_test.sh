#!/usr/bin/env bash
# The Debian package is the same bytes whether ccache is installed or not: an object compiled with
# debian/rules' configuration and dpkg-buildflags' flags, once through ccache from its cache (a
# hit) and once without ccache, in the same folder, is byte for byte the same. (A cache shared
# across folders gives the compiler relative paths, which reach the debug information.)
#   ccache_test.sh SOURCE_DIR
set -u
src="$1"
command -v ccache >/dev/null || { echo "ccache is not installed"; exit 77; }
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "$src is no git checkout"; exit 77; }
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree="$d/veltrane"
mkdir -p "$tree"
git -C "$src" ls-files -z | (cd "$src" && tar --null -T - -cf -) | tar -C "$tree" -xf - || fail "copying the tracked files"
cd "$tree"
# What debian/rules hands the configure step, and the flags dpkg-buildflags gives it.
read -r -a rules_options <<<"$(sed -n '/dh_auto_configure --/,/^[^\t]/p' debian/rules | grep -o -- '-D[A-Za-z_]*=[^ \\]*' | tr '\n' ' ')"
printf '%s\n' "${rules_options[@]}" | grep -qx -- '-DCMAKE_BUILD_TYPE=Release' || fail "no Release in debian/rules: ${rules_options[*]}"
# debian/rules' own settings of dpkg-buildflags (DEB_*_MAINT_*) are taken in, as dh takes them.
while read -r name value; do export "$name=$value"; done < <(sed -n 's/^export \(DEB_[A-Z_]*\) *= *\(.*\)$/\1 \2/p' debian/rules)
if command -v dpkg-buildflags >/dev/null; then CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS)"
else CXXFLAGS="-g -O2 -ffile-prefix-map=$tree=."; fi
export CXXFLAGS
export CCACHE_DIR="$d/cache"
unset CCACHE_DISABLE CCACHE_BASEDIR CCACHE_NOHASHDIR
obj=CMakeFiles/vt_data.dir/src/core/embedded.cpp.o
b="$tree/obj-x86_64-linux-gnu"
compile() {
  cmake -S "$tree" -B "$b" -G Ninja "${rules_options[@]}" "$@" >"$d/configure.log" 2>&1 || { cat "$d/configure.log"; fail "configure $*"; }
  rm -f "$b/$obj"
  ninja -C "$b" "$obj" >"$d/build.log" 2>&1 || { cat "$d/build.log"; fail "compile $*"; }
}
compile -DVT_CCACHE=ON
grep -q ccache "$b/CMakeFiles/rules.ninja" || { cat "$d/configure.log"; fail "the package's build does not compile through ccache"; }
compile -DVT_CCACHE=ON
hits=$(ccache --print-stats | awk '$1 ~ /^(direct|preprocessed)_cache_hit$/ { n += $2 } END { print n + 0 }')
[ "$hits" -ge 1 ] || fail "the second compile was no ccache hit: $(ccache --print-stats | grep -E 'hit|miss')"
cp "$b/$obj" "$d/ccache.o"
compile -DVT_CCACHE=OFF
grep -q ccache "$b/CMakeFiles/rules.ninja" && fail "VT_CCACHE=OFF still compiles through ccache"
cmp "$d/ccache.o" "$b/$obj" || fail "the object from ccache differs from the one compiled without it"
echo "the package's object is the same bytes from ccache's cache and without ccache"
