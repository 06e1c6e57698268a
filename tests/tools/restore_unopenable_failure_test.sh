#!/usr/bin/env bash
# A restore over a game file that does not open (its header zeroed: the copy is put in its place)
# with each of its disk's steps failed in turn: every make, write, sync and rename of a file or a
# folder. Each claim is checked word for word against the game's state, and its advice followed
# once: "nothing was restored" with the damaged file as it was and nothing left beside it, then the
# restore tried again gives the game back; restored "but the disk did not confirm" (exit 3, never 0
# after a failed sync) with the game whole at the turn restored, naming the step that failed.
# The advice goes by the cause: a full disk, a right refused and a failing disk are told apart.
set -u
vtdb=$1
shim=$2
d=$(mktemp -d)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
trap 'rm -rf "$d"' EXIT
# (A shim whose path holds a space is reached through a link: tests/tools/loadable.sh.)
. "$(dirname "$0")/loadable.sh"
shim=$(loadable "$shim" "$d") || exit 1

"$vtdb" campaign "$d/made" --races 2 --systems 6 --seed 3 --months 2 >/dev/null 2>&1 || { echo "FAIL: campaign"; exit 1; }
dd if=/dev/zero of="$d/made/Veltrane.mdb" bs=100 count=1 conv=notrunc status=none
damaged=$(md5sum <"$d/made/Veltrane.mdb")

# vtdb restore --turn 1 in a fresh copy $d/c; $1: the call to fail (empty: counting), $2 its error.
restore() {
  rm -rf "$d/c" "$d/log" "$d/log.places"
  cp -a "$d/made" "$d/c"
  if [ -n "$1" ]; then export VT_FAULT_CALL="$1"; else unset VT_FAULT_CALL; fi
  VT_FAULT_DIR="$d/c" VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=${2:-5} LD_PRELOAD="$shim" timeout 50 \
    "$vtdb" restore "$d/c" --turn 1 >"$d/out" 2>"$d/err"
}

restore "" || { echo "FAIL: the restore fails without a failure: $(cat "$d/err")"; exit 1; }
"$vtdb" dump "$d/c/Veltrane.mdb" >"$d/restored.dump" 2>&1 || fail "the game restored fails its check"
grep -Ev '^(read|open)	' "$d/log" | sort -u >"$d/calls"
grep -q "^sync	[0-9]*	/$" "$d/calls" || fail "no sync of the game's folder counted: $(tr '\n' ' ' <"$d/calls")"
grep -q "^rename	[0-9]*	/Veltrane.mdb$" "$d/calls" || fail "the copy was not put in place by a rename"

game=$d/c/Veltrane.mdb
notRestored() { echo "vtdb: Cannot restore into '$game' ($1), so nothing was restored: the game file is as it was. $2"; }
unconfirmed() {
  echo "vtdb: Turn 1 was put in place of '$game', but the disk did not confirm that it stored $1 (Input/output error). Do not restore it again: check the disk, then check the game (vtdb check) before going on."
}
tried=0
# The failing disk for every step; a full disk and a right refused for the first write of the copy.
cases=()
while IFS= read -r call; do cases+=("$call	5"); done <"$d/calls"
first=$(grep -m1 "^write	1	/Months/.restore-" "$d/calls")
[ -n "$first" ] || fail "no write of the copy put in place counted"
cases+=("$first	28" "$first	13")
for c in "${cases[@]}"; do
  call=${c%	*}
  errno=${c##*	}
  rc=0
  restore "$call" "$errno" || rc=$?
  grep -q '^failed' "$d/log" || { fail "[$call] was not reached"; continue; }
  tried=$((tried + 1))
  where="[$(tr '\t' ' ' <<<"$call")] failed with errno $errno (exit $rc)"
  said=$(cat "$d/err")
  case $rc in
  1)
    case $errno in
    28) want=$(notRestored "No space left on device" "Free some space on that disk, and try again.") ;;
    13) want=$(notRestored "Permission denied" "Let this user write in that folder, and try again.") ;;
    *) want=$(notRestored "Input/output error" "Check the disk, and try again.") ;;
    esac
    [ "$said" = "$want" ] || fail "$where: said '$said', not '$want'"
    [ "$(md5sum <"$game")" = "$damaged" ] || fail "$where: told the game file is as it was, yet it changed"
    ls -A "$d/c/Months" | grep -q '^\.restore-' && fail "$where: a partial copy is left: $(ls -A "$d/c/Months")"
    # "try again", to the letter: the same restore once the disk works.
    "$vtdb" restore "$d/c" --turn 1 >/dev/null 2>&1 || fail "$where: the restore tried again fails"
    "$vtdb" dump "$game" 2>&1 | cmp -s - "$d/restored.dump" || fail "$where: the restore tried again gives another game"
    ;;
  3)
    case $call in
    "sync	1	/") want=$(unconfirmed "the file's new name") ;;
    *) want=$(unconfirmed "the line beside the kept months") ;;
    esac
    [ "$said" = "$want" ] || fail "$where: said '$said', not '$want'"
    grep -q "^restored turn 1 " "$d/out" || fail "$where: exit 3 without saying it restored: $(cat "$d/out")"
    # "check the game (vtdb check)", to the letter: it is the game restored.
    "$vtdb" check "$game" >/dev/null 2>&1 || fail "$where: restored, yet vtdb check fails"
    "$vtdb" dump "$game" 2>&1 | cmp -s - "$d/restored.dump" || fail "$where: restored, yet not the copy's game"
    ;;
  0) fail "$where: success reported though a step failed" ;;
  *) fail "$where: $said" ;;
  esac
done
[ "$tried" -ge 20 ] || fail "only $tried failures tried"

[ $failed -eq 0 ] && echo "restore over an unopenable game with its disk failing: passed ($tried failures)"
exit $failed
