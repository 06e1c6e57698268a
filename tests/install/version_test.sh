#!/usr/bin/env bash
# Every form of Debian version the archive gives the package configures: the programs print the
# whole version, About, the manual pages and the metainfo name its release, and the metainfo keeps
# the releases before it. The project is configured (not compiled) from a copy of the tracked
# files with each form at the top of debian/changelog.
#   version_test.sh SOURCE_DIR [K/N]   (with K/N, the Kth of every N forms configured)
set -u
src="$1"
share="${2:-1/1}"
share_k=${share%/*}
share_n=${share#*/}
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "$src is no git checkout"; exit 77; }
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree="$d/src"
mkdir -p "$tree"
git -C "$src" ls-files -z | (cd "$src" && tar --null -T - -cf -) | tar -C "$tree" -xf - || fail "copying the tracked files"
cp "$tree/debian/changelog" "$d/changelog"
first=$(sed -n '1s/^veltrane (\([^)]*\)).*/\1/p' "$d/changelog")
first_date=$(cmake -DCHANGELOG="$d/changelog" -P "$tree/cmake/version.cmake" 2>&1 | sed -n 4p)
[ -n "$first" ] && [ -n "$first_date" ] || fail "debian/changelog's first entry has no version or date"

# An entry on top of the changelog as it stands.
entry() {
  printf 'veltrane (%s) unstable; urgency=medium\n\n  * A rebuild.\n\n -- Veltrane Assistant developers <referee@veltrane.org>  Mon, 04 Jan 2027 12:00:00 +0000\n\n' "$1"
  cat "$d/changelog"
}

# The reading alone, in script mode, on forms and combinations (Debian version, release).
while read -r v want; do
  entry "$v" >"$d/cl"
  got=$(cmake -DCHANGELOG="$d/cl" -P "$tree/cmake/version.cmake" 2>&1 | sed -n 2p)
  [ "$got" = "$want" ] || fail "the release of $v: $got, not $want"
done <<'FORMS'
7.0.1 7.0.1
7.0.1+b2 7.0.1
7.0.1~bpo12+1 7.0.1
7.0.1~bpo11+2+b1 7.0.1
7.0.1+nmu2 7.0.1
7.0.1+deb12u1 7.0.1
7.0.1~deb12u1 7.0.1
7.0.1+deb12u1+b1 7.0.1
7.0.1~rc1 7.0.1~rc1
7.0.1~rc1+b1 7.0.1~rc1
2:7.0.1 7.0.1
1:7.0.1~rc2 7.0.1~rc2
7.0.1-1 7.0.1
7.0.1+dfsg-3+b1 7.0.1+dfsg
FORMS
for bad in "7.0" "7" "x1.0.0" "7.0.0 extra" '7.0.0"'; do
  { echo "veltrane ($bad) unstable; urgency=medium"; echo; echo "  * x"; echo;
    echo " -- A B <a@b.org>  Mon, 04 Jan 2027 12:00:00 +0000"; } >"$d/cl"
  cmake -DCHANGELOG="$d/cl" -P "$tree/cmake/version.cmake" >/dev/null 2>&1 && fail "\"$bad\" taken as a version"
done

# The configure step with each form the archive uses, and the plain one: rebuilds of the release
# debian/changelog names (one release in the metainfo, dated by its own entry) and a pre-release
# and an epoch of the next one (a release of their own before it).
base=$(cmake -DCHANGELOG="$d/changelog" -P "$tree/cmake/version.cmake" 2>&1 | sed -n 2p)
numeric=$(cmake -DCHANGELOG="$d/changelog" -P "$tree/cmake/version.cmake" 2>&1 | sed -n 3p)
next="${numeric%.*}.$(( ${numeric##*.} + 1 ))"
n=0
configured=0
while read -r v release; do
  n=$((n + 1))
  [ $(( (n - 1) % share_n )) -eq $(( share_k - 1 )) ] || continue
  configured=$((configured + 1))
  # The manual pages carry the release's date: a rebuild's entry dates the rebuild alone.
  if [ "$v" = "$first" ]; then cp "$d/changelog" "$tree/debian/changelog"; date=$first_date
  else entry "$v" >"$tree/debian/changelog"; date=2027-01-04; fi
  [ "$release" = "$base" ] && date=$first_date
  b="$d/build$n"
  cmake -S "$tree" -B "$b" -G Ninja -DBUILD_TESTING=OFF -DVT_BUILD_BENCH=OFF -DVT_CCACHE=OFF \
        >"$d/configure.log" 2>&1 || { tail -20 "$d/configure.log"; fail "configuring with $v"; }
  h="$b/generated/version/core/version.h"
  grep -qF "kVersionText = \"$release\";" "$h" || fail "$v: version.h's release: $(grep kVersionText "$h")"
  grep -qF "kPackageVersion = \"$v\";" "$h" || fail "$v: version.h's package version: $(grep kPackageVersion "$h")"
  grep -qF "kVersionMajor = ${release%%.*};" "$h" || fail "$v: version.h's major: $(grep kVersionMajor "$h")"
  echo '#include "core/version.h"
static_assert(vt::kVersionMajor >= 0 && vt::kPackageVersion[0] != 0);' |
    c++ -std=c++20 -fsyntax-only -I "$b/generated/version" -x c++ - || fail "$v: version.h does not compile"
  for m in veltrane.6 vtdb.1; do
    head -1 "$b/desktop/$m" | grep -qF "\"$date\" \"Veltrane Assistant $release\"" || fail "$v: $m: $(head -1 "$b/desktop/$m")"
  done
  meta="$b/desktop/org.veltrane.assistant.metainfo.xml"
  sed -n 's/^ *<release \(.*\)\/>$/\1/p' "$meta" >"$d/releases"
  if [ "$release" = "$base" ]; then
    [ "$(cat "$d/releases")" = "version=\"$base\" date=\"$first_date\"" ] ||
      fail "$v: the metainfo's releases, a rebuild is none: $(cat "$d/releases")"
  else
    type=""
    case "$release" in *~*) type=' type="development"' ;; esac
    [ "$(cat "$d/releases")" = "version=\"$release\" date=\"2027-01-04\"$type
version=\"$base\" date=\"$first_date\"" ] || fail "$v: the metainfo's releases: $(cat "$d/releases")"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$meta" >"$d/as.log" 2>&1 || { cat "$d/as.log"; fail "$v: appstreamcli validate"; }
  fi
  # The fallback package's version: the Debian one, its epoch in a field of its own.
  cpack="$b/CPackConfig.cmake"
  grep -qF "set(CPACK_PACKAGE_VERSION \"${v#*:}\")" "$cpack" || fail "$v: CPack's version: $(grep 'CPACK_PACKAGE_VERSION ' "$cpack")"
  case "$v" in *:*) grep -qF "set(CPACK_DEBIAN_PACKAGE_EPOCH \"${v%%:*}\")" "$cpack" || fail "$v: CPack's epoch" ;; esac
  rm -rf "$b"
done <<FORMS
$first $base
$base+b1 $base
$base~bpo12+1 $base
$base+nmu1 $base
$base+deb12u1 $base
$next~rc1 $next~rc1
1:$next $next
FORMS
[ "$configured" -gt 0 ] || fail "no form configured (part $share of $n forms)"
echo "versions: $configured of $n forms configured"
