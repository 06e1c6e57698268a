#!/usr/bin/env bash
# A restore whose commit the disk failed (each sync of the game's log failed with EIO, in turn, by
# vtdb restore --turn), alone and with the emptying of the log after it: what it says is what the
# game is, after a crash at the very end of vtdb restore (the log kept as it was when it removed
# it, put back as a crash leaves it) and the advice followed once (the next listing settles it).
# Each claim word for word, with the turn the listing finds: "not restored" with the game as it
# stood and no undo copy; "in doubt" with the undo copy and the kept copies there, then either game
# with a listing that agrees; restored with the game restored and the undo copy it names.
# Then a campaign's month left in doubt the same way exits 4, as vtdb month does.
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

"$vtdb" campaign "$d/made" --races 2 --systems 6 --seed 3 --months 2 >/dev/null 2>&1 || fail "campaign"
"$vtdb" dump "$d/made/Veltrane.mdb" >"$d/before.dump"
copies() { ls "$1/Months" 2>/dev/null | grep -c '\.mdb$'; }
undos() { "$vtdb" restore "$1" --list 2>/dev/null | grep -c 'before a restore'; }
made=$(copies "$d/made")
[ "$made" -ge 2 ] || fail "the campaign kept $made copies"

# vtdb restore --turn 1 in $1; $2: the call to fail (empty: counting).
restore() {
  local dir=$1 call=$2
  rm -f "$d/log" "$d/log.places"
  if [ -n "$call" ]; then export VT_FAULT_CALL="$call"; else unset VT_FAULT_CALL; fi
  VT_FAULT_DIR="$dir" VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=5 VT_FAULT_KEEP_AT_UNLINK=${call:+/Veltrane.mdb-wal} \
    LD_PRELOAD="$shim" timeout 50 "$vtdb" restore "$dir" --turn 1 >"$d/out" 2>"$d/err"
}

rm -rf "$d/ref"
cp -a "$d/made" "$d/ref"
restore "$d/ref" "" || fail "the restore fails without a failure: $(cat "$d/err")"
"$vtdb" dump "$d/ref/Veltrane.mdb" >"$d/after.dump"
cmp -s "$d/before.dump" "$d/after.dump" && fail "the restore changed nothing"
syncs=$(grep -c "^sync	[0-9]*	/Veltrane.mdb-wal$" "$d/log")
cp "$d/log" "$d/ref.log"
[ "$syncs" -gt 0 ] || fail "no sync of the game's log counted"
notRestored=0
doubts=0
settled=""
# One run with the call $1 failed (and $2 after it), then the game as a crash leaves it and the
# advice followed (the listing), checked against what was said; sets rc and s.
point() {
  local call=$1 also=$2
  rm -rf "$d/c"
  cp -a "$d/made" "$d/c"
  rc=0
  if [ -n "$also" ]; then export VT_FAULT_ALSO="$also"; else unset VT_FAULT_ALSO; fi
  restore "$d/c" "$call" || rc=$?
  unset VT_FAULT_ALSO
  grep -q '^failed' "$d/log" || { fail "[$call] was not reached"; return 1; }
  said=$(cat "$d/out" "$d/err")
  where="[$(tr '\t' ' ' <<<"$call")]${also:+ and [$(tr '\t' ' ' <<<"$also")]} failed (exit $rc: $(head -c 300 <<<"$said" | tr '\n' ' '))"
  # Right after it: the undo copy and every copy kept before stay while in doubt.
  local present=$(copies "$d/c")
  local f
  for f in "$d/made/Months/"*.mdb; do
    [ -e "$d/c/Months/$(basename "$f")" ] || fail "$where: the kept copy $(basename "$f") is gone"
  done
  if [ -e "$d/c/Veltrane.mdb-wal.crash" ]; then
    mv "$d/c/Veltrane.mdb-wal.crash" "$d/c/Veltrane.mdb-wal"
    rm -f "$d/c/Veltrane.mdb-shm"
  fi
  # The advice followed once: the game opened again and its kept months listed.
  "$vtdb" restore "$d/c" --list >"$d/list" 2>&1 || fail "$where: the listing after it fails: $(cat "$d/list")"
  "$vtdb" dump "$d/c/Veltrane.mdb" >"$d/now.dump" 2>&1 || fail "$where: the game fails its check"
  "$vtdb" dump "$d/c/Veltrane.mdb" >"$d/again.dump" 2>&1
  cmp -s "$d/now.dump" "$d/again.dump" || fail "$where: a second open finds another game"
  if cmp -s "$d/now.dump" "$d/before.dump"; then s=before; elif cmp -s "$d/now.dump" "$d/after.dump"; then s=after; else s=neither; fi
  local listed=$(grep -c 'before a restore' "$d/list")
  # Each claim word for word, and the turn the listing finds the game at (2 as it stood, 1 restored).
  local err at undo
  err=$(cat "$d/err")
  at=$(sed -n 's/^the game is at turn \([0-9]*\)$/\1/p' "$d/list")
  if [ "$s" = after ]; then [ "$at" = 1 ] || fail "$where: the game restored lists turn '$at'"; else [ "$at" = 2 ] || fail "$where: the game as it stood lists turn '$at'"; fi
  undo=$(ls "$d/c/Months" | grep -- '-undo\.mdb$' | head -1)
  case $rc in
  1)
    [ "$s" = before ] || fail "$where: told not restored, yet the game is $s"
    want="vtdb: The disk holding \"$d/c/Veltrane.mdb\" could not be written (Input/output error), so the change was not saved."
    [ "$err" = "$want" ] || fail "$where: exit 1 says '$err', not '$want'"
    [ "$present" -eq "$made" ] || fail "$where: not restored, yet an undo copy is kept"
    ;;
  4)
    [ "$s" != neither ] || fail "$where: in doubt, and the game is neither as it stood nor restored"
    want="vtdb: The disk failed while turn 1 was restored into '$d/c/Veltrane.mdb' (Input/output error), so the game may be as it stood or restored: which, is known once the game is opened again. The game as it stood is kept in '$d/c/Months' all the same. Check the disk, then open the game and look at its turn before going on (vtdb restore '$d/c' --list names it first)."
    [ "$err" = "$want" ] || fail "$where: exit 4 says '$err', not '$want'"
    [ "$present" -eq $((made + 1)) ] || fail "$where: in doubt, yet $present copies are kept of $made and the undo copy"
    # The listing agrees with the game: the undo copy stays only beside the restored game.
    if [ "$s" = after ]; then want=1; else want=0; fi
    [ "$listed" -eq "$want" ] || fail "$where: in doubt, the game $s, yet the listing shows $listed undo copies"
    [ "$(copies "$d/c")" -eq $((made + want)) ] || fail "$where: in doubt, the game $s, yet $(copies "$d/c") copies are kept"
    ;;
  0 | 3)
    [ "$s" = after ] || fail "$where: told restored, yet the game is $s"
    [ "$listed" -eq 1 ] || fail "$where: restored, yet the listing shows $listed undo copies"
    grep -Eqx "restored turn 1 from game1-turn1-[^ ]*\.mdb \(taken [^)]*\); the game as it stood \(turn 2\) is kept as $undo" "$d/out" ||
      fail "$where: the restore's line: $(cat "$d/out")"
    if [ $rc -eq 3 ]; then
      want="vtdb: Turn 1 was restored into '$d/c/Veltrane.mdb', but the disk did not confirm that it stored all of it (Input/output error). The game as it stood is kept as $undo. Do not restore it again: check the disk, then check the game (vtdb check) before going on."
      [ "$err" = "$want" ] || fail "$where: exit 3 says '$err', not '$want'"
      "$vtdb" check "$d/c/Veltrane.mdb" >/dev/null 2>&1 || fail "$where: exit 3, and vtdb check fails"
    else
      [ -z "$err" ] || fail "$where: exit 0 says '$err'"
    fi
    ;;
  *) fail "$where: exit $rc" ;;
  esac
  grep -q 'may be as it stood or restored' <<<"$said" && [ "$rc" -ne 4 ] && fail "$where: the doubt without exit 4"
  return 0
}
for n in $(seq 1 "$syncs"); do
  call=$(printf 'sync\t%d\t/Veltrane.mdb-wal' "$n")
  point "$call" "" || continue
  [ "$rc" -eq 1 ] || continue
  notRestored=$((notRestored + 1))
  # A sync of the restore's commit comes after its undo copy is written.
  awk -F'\t' -v c="$call" '$0 == c { hit = f; exit } $3 ~ /^\/Months\// { f = 1 } END { exit !hit }' "$d/ref.log" || continue
  also=$(awk -F'\t' '$1 == "then" && $2 == "truncate" && $4 == "/Veltrane.mdb-wal" { print $2 "\t" $3 "\t" $4; exit }' "$d/log")
  [ -n "$also" ] || { fail "sync $n of the log failed, and the log was not emptied after it"; continue; }
  point "$call" "$also" || continue
  [ "$rc" -eq 4 ] || { fail "$where: the log not emptied, yet not in doubt"; continue; }
  doubts=$((doubts + 1))
  settled="$settled $s"
done
[ "$notRestored" -gt 0 ] || fail "no failed sync of the log stopped the restore"
[ "$doubts" -gt 0 ] || fail "no restore was left in doubt"
echo "restore: $syncs syncs of the log failed, $notRestored told not restored, $doubts in doubt (then:$settled)"

# vtdb campaign --months 1 into $d/camp; $1: the call to fail (empty: counting), $2 one after it.
campaign() {
  rm -rf "$d/camp" "$d/log" "$d/log.places"
  if [ -n "$1" ]; then export VT_FAULT_CALL="$1"; else unset VT_FAULT_CALL; fi
  if [ -n "$2" ]; then export VT_FAULT_ALSO="$2"; else unset VT_FAULT_ALSO; fi
  VT_FAULT_DIR="$d/camp" VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=5 LD_PRELOAD="$shim" timeout 50 \
    "$vtdb" campaign "$d/camp" --races 2 --systems 6 --seed 3 --months 1 >"$d/out" 2>"$d/err"
}
campaign "" "" || fail "campaign: fails without a failure: $(cat "$d/err")"
cp "$d/log" "$d/camp.log"
# The month's commit: the first sync of the log after the month's copy is written.
n=$(awk -F'\t' '$3 ~ /^\/Months\// { f = 1 } f && $1 == "sync" && $3 == "/Veltrane.mdb-wal" { print $2; exit }' "$d/camp.log")
campaignDoubt=0
if [ -z "$n" ]; then
  fail "campaign: no sync of the log after the month's copy"
else
  for k in $(seq "$n" "$(grep -c "^sync	[0-9]*	/Veltrane.mdb-wal$" "$d/camp.log")"); do
    call=$(printf 'sync\t%d\t/Veltrane.mdb-wal' "$k")
    rc=0
    campaign "$call" "" || rc=$?
    [ "$rc" -eq 1 ] || continue
    also=$(awk -F'\t' '$1 == "then" && $2 == "truncate" && $4 == "/Veltrane.mdb-wal" { print $2 "\t" $3 "\t" $4; exit }' "$d/log")
    [ -n "$also" ] || continue
    rc=0
    campaign "$call" "$also" || rc=$?
    unset VT_FAULT_ALSO
    said=$(cat "$d/out" "$d/err")
    [ "$rc" -eq 4 ] || fail "campaign: sync $k and the log's emptying failed, exit $rc: $(head -c 300 <<<"$said" | tr '\n' ' ')"
    want="vtdb: The disk failed while the changes to \"$d/camp/Veltrane.mdb\" were saved (Input/output error), so the game may be as it stood or changed: which, is known once the game is opened again. Check the disk, then open the game and look at it before going on.
vtdb: month 1 may have ended or not; the game as it stood before it is kept in $d/camp/Months all the same"
    [ "$(cat "$d/err")" = "$want" ] || fail "campaign: exit $rc says '$(cat "$d/err")', not '$want'"
    [ "$(copies "$d/camp")" -ge 1 ] || fail "campaign: in doubt, yet the copy before the month is gone"
    campaignDoubt=1
    break
  done
fi
unset VT_FAULT_ALSO
[ "$campaignDoubt" -eq 1 ] || fail "campaign: no month was left in doubt"
exit $failed
