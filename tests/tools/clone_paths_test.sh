#!/usr/bin/env bash
# The scripted tests, the fault harness and the build's generated sources from a clone whose path
# holds spaces, an apostrophe and non-ASCII letters, under a folder only its owner may enter:
# none may lean on where the clone stands. The scripts and the programs are placed in such a tree
# (a copy of the scripts, links or copies of the built programs, in the build's layout) and run
# from there. As root the tries the scripts make as the user nobody are made too, and with
# "nobody" the whole part runs as that user, without a home, in a tree of that user's own.
#   clone_paths_test.sh SOURCE_DIR VTDB SHIM PROGRAM_RESTORE PROGRAM_MONTH scripts|faults|build [nobody]
set -u
src=$1
part=$6
who=${7:-}
case $part in scripts | faults | build) ;; *) echo "FAIL: no part $part"; exit 1 ;; esac
[ "$part/$who" != build/nobody ] || { echo "FAIL: the build part runs as this user alone"; exit 1; }
top=$(mktemp -d)
trap 'chmod -R u+rwX "$top" 2>/dev/null; rm -rf "$top"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME=/nonexistent)
root=0
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then root=1; fi
if [ -n "$who" ]; then
  # 77: ctest's skip (SKIP_RETURN_CODE).
  [ $root = 1 ] || { echo "SKIPPED: not root (or no setpriv): the part cannot be run as another user here"; exit 77; }
  chmod 755 "$top"
  "${nobody[@]}" test -x "$top" || { echo "SKIPPED: the user nobody cannot reach $top (a folder above it is closed)"; exit 77; }
fi
clone="$top/a clone's é/veltrane ünd Ω"
build="$clone/build"
mkdir -p "$clone/scripts" "$clone/tests/tools" "$clone/tests/faults" "$build/tools" "$build/libexec/veltrane" "$build/tests"
cp "$src/scripts/fail-writes" "$clone/scripts/"
cp "$src"/tests/tools/*.sh "$clone/tests/tools/"
cp -r "$src/tests/faults/." "$clone/tests/faults/"
# A link where the disk allows, else a copy: the program's path is the clone's either way. (A
# copy for nobody, whose tree is made that user's.)
place() { { [ -z "$who" ] && ln "$1" "$2" 2>/dev/null; } || cp "$1" "$2"; }
place "$2" "$build/tools/vtdb"
helper=$(dirname "$2")/../libexec/veltrane/vtdb-results
[ -e "$helper" ] && place "$helper" "$build/libexec/veltrane/vtdb-results"
place "$3" "$build/tests/$(basename "$3")"
place "$4" "$build/tests/vt_program_restore"
place "$5" "$build/tests/vt_program_month"
vtdb=$build/tools/vtdb
shim=$build/tests/$(basename "$3")
prestore=$build/tests/vt_program_restore
pmonth=$build/tests/vt_program_month
as=()
if [ -n "$who" ]; then
  chown -R 65534:65534 "$top"
  as=("${nobody[@]}")
fi
# Only its owner may enter the folder above the clone, and the tree is named as meant.
chmod 700 "$top/a clone's é"
[ "$(stat -c %a "$top/a clone's é")" = 700 ] || fail "the folder above the clone is not 0700"
if [ $root = 1 ] && [ -z "$who" ] && "${nobody[@]}" test -x "$top/a clone's é" 2>/dev/null; then
  fail "the user nobody enters the folder meant to be closed"
fi
case $clone in *" "*"'"*é*) ;; *) fail "the clone's path lost its characters: $clone" ;; esac
[ $root = 1 ] || [ -n "$who" ] || echo "not root: the scripts' tries as the user nobody are skipped (they say so below)"
# Whether the scripts' own temporary folders are open to nobody: then, as root, none may skip.
reach=0
if [ $root = 1 ] && [ -z "$who" ]; then
  t=$(mktemp -d) && chmod 755 "$t" && "${nobody[@]}" test -x "$t" && reach=1
  rm -rf "$t"
fi

# Runs a script of the clone's (path under the clone, then its arguments): its output kept, its
# status and its skips told.
try() {
  local name=$1 out rc start
  shift
  start=$(date +%s)
  out=$("${as[@]}" bash "$clone/$name" "$@" 2>&1); rc=$?
  echo "$name: exit $rc, $(( $(date +%s) - start )) s: $(echo "$out" | tail -1 | cut -c1-200)"
  [ $rc -eq 0 ] || fail "$name: exit $rc: $(echo "$out" | grep -m5 -i 'fail\|denied\|cannot\|error' | cut -c1-300)"
  if grep -q SKIPPED <<<"$out"; then
    grep SKIPPED <<<"$out"
    [ $reach = 1 ] && fail "$name skipped its tries as nobody, though nobody can reach its folders"
  fi
}

# Every script of tests/tools that is a test runs in one part here: one added there and left out
# of this table fails every part.
table=(
  "scripts tests/tools/vtdb_test.sh"
  "scripts tests/tools/vtdb_verdicts_test.sh"
  "scripts tests/tools/vtdb_held_test.sh"
  "scripts tests/tools/vtdb_advice_test.sh"
  "scripts tests/tools/damaged_ways_back_test.sh"
  "faults tests/tools/open_read_failures_test.sh"
  "faults tests/tools/copy_read_failures_test.sh"
  "faults tests/tools/month_commit_failure_test.sh"
  "faults tests/tools/restore_commit_failure_test.sh"
  "faults tests/tools/restore_unopenable_failure_test.sh"
  "faults scripts/fail-writes"
)
for script in "$src"/tests/tools/*_test.sh; do
  name=tests/tools/$(basename "$script")
  [ "$name" = tests/tools/clone_paths_test.sh ] && continue
  printf '%s\n' "${table[@]}" | grep -qx "[a-z]* $name" || fail "$name is run from no part of this test"
done
# A script's arguments, as ctest gives them, in the clone's programs.
run() {
  case $1 in
  tests/tools/vtdb_test.sh | tests/tools/vtdb_verdicts_test.sh) try "$1" "$vtdb" ;;
  tests/tools/vtdb_held_test.sh | tests/tools/damaged_ways_back_test.sh) try "$1" "$vtdb" "$prestore" ;;
  tests/tools/vtdb_advice_test.sh) try "$1" "$vtdb" "$shim" "$prestore" ;;
  tests/tools/open_read_failures_test.sh) try "$1" "$vtdb" "$prestore" "$shim" 40 check ;;
  tests/tools/copy_read_failures_test.sh) try "$1" "$vtdb" "$prestore" "$shim" 200 list ;;
  tests/tools/month_commit_failure_test.sh) try "$1" "$vtdb" "$pmonth" "$shim" vtdb ;;
  tests/tools/restore_commit_failure_test.sh | tests/tools/restore_unopenable_failure_test.sh) try "$1" "$vtdb" "$shim" ;;
  scripts/fail-writes) try "$1" "$vtdb" "$shim" "$prestore" --share 1/6 create list ;;
  *) fail "no arguments known for $1" ;;
  esac
}

case $part in
scripts | faults)
  for line in "${table[@]}"; do
    [ "${line%% *}" = "$part" ] && run "${line#* }"
  done
  ;;
build)
  # The commands that write the generated sources, run by the build tool through the shell, from
  # a source tree reached by such a path (a link to this one) into a build folder of such a path.
  ln -s "$(realpath "$src")" "$clone/source"
  out=$("${as[@]}" cmake -S "$clone/source" -B "$build/gen" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo 2>&1) ||
    fail "configure: $(echo "$out" | tail -5)"
  for target in generated/embedded_data.cpp vt_rowgen; do
    out=$("${as[@]}" cmake --build "$build/gen" --target "$target" 2>&1) || fail "the build of $target: $(echo "$out" | tail -5)"
  done
  grep -q 'kEntries' "$build/gen/generated/embedded_data.cpp" 2>/dev/null || fail "no embedded data written"
  [ -e "$build/gen/generated/rows/rows.stamp" ] || fail "no row types written"
  # The platform each test program runs on names its screen's file as Qt can read it (Qt takes
  # the platform's arguments as Latin-1, split at colons), found from the folder they run in.
  list="$build/gen/tests/programs.txt"
  [ -s "$list" ] || fail "no list of the test programs written"
  screens=0
  while read -r program platform; do
    case $platform in *configfile=*) ;; *) continue ;; esac
    screens=$((screens + 1))
    file=${platform#*configfile=}
    LC_ALL=C grep -q '[^ -~]' <<<"$file" && fail "$program's screen file is named with letters Qt cannot read: $file"
    case $file in *:*) fail "$program's screen file holds a colon: $file" ;; esac
    (cd "$build/gen/tests" && [ -s "$file" ]) || fail "$program's screen file $file is not found where the programs run"
  done <"$list"
  [ $screens -gt 0 ] || fail "no test program runs on a screen of its own"
  ;;
esac
[ $failed -eq 0 ] && echo "clone paths ($part${who:+ as $who}): passed under $top"
exit $failed
