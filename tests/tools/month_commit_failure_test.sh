#!/usr/bin/env bash
# A month whose commit the disk failed (each sync of the game's log failed with EIO, in turn, by
# vtdb month or the program's Next Turn): what it says is what the game is, and it stays so after
# a crash at the very end of vtdb month (the log kept as it was when it removed it, put back as a
# crash leaves it), or while the program shows its message (the game and its log copied then),
# and the next open. Each claim is checked word for word against the game found: "not saved" /
# "not ended" with the game as before and no new copy kept; "in doubt" with either game and its
# copy kept, the turn the listing finds telling which; ended with the game after, at the turn the
# message names, and its advice (vtdb check) followed. The last argument names one of the two
# (vtdb or program).
set -u
vtdb=$1
pmonth=$2
shim=$3
who=$4
d=$(mktemp -d)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
trap 'rm -rf "$d"' EXIT
# (A shim whose path holds a space is reached through a link: tests/tools/loadable.sh.)
. "$(dirname "$0")/loadable.sh"
shim=$(loadable "$shim" "$d") || exit 1

"$vtdb" campaign "$d/made" --races 2 --systems 6 --seed 3 >/dev/null 2>&1 || fail "campaign"
"$vtdb" dump "$d/made/Veltrane.mdb" >"$d/before.dump"
copies() { ls "$1/Months" 2>/dev/null | grep -c '\.mdb$'; }

# The month by $who in $1; $2: the call to fail (empty: counting).
month() {
  local dir=$1 call=$2
  rm -f "$d/log" "$d/log.places"
  # Counting: no call named to fail.
  if [ -n "$call" ]; then export VT_FAULT_CALL="$call"; else unset VT_FAULT_CALL; fi
  if [ "$who" = vtdb ]; then
    VT_FAULT_DIR="$dir" VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=5 VT_FAULT_KEEP_AT_UNLINK=${call:+/Veltrane.mdb-wal} \
      LD_PRELOAD="$shim" timeout 50 "$vtdb" month "$dir" --seed 5 >"$d/out" 2>"$d/err"
  else
    VT_FAULT_DIR="$dir" VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=5 VT_CRASH_COPY=${call:+$d/crash} \
      LD_PRELOAD="$shim" timeout 50 "$pmonth" "$dir" 5 >"$d/out" 2>"$d/err"
  fi
}

rm -rf "$d/ref"
cp -a "$d/made" "$d/ref"
month "$d/ref" "" || fail "$who: the month fails without a failure: $(cat "$d/err")"
"$vtdb" dump "$d/ref/Veltrane.mdb" >"$d/after.dump"
cmp -s "$d/before.dump" "$d/after.dump" && fail "$who: the month changed nothing"
syncs=$(grep -c "^sync	[0-9]*	/Veltrane.mdb-wal$" "$d/log")
cp "$d/log" "$d/ref.log"
[ "$syncs" -gt 0 ] || fail "$who: no sync of the game's log counted"
# What each outcome says, word for word: vtdb names the game by its path and says what became of
# the month; the program names it as its folder's Veltrane.mdb.
said() {
  local game=Veltrane.mdb v=""
  [ "$who" = vtdb ] && game=$d/c/Veltrane.mdb v="vtdb: "
  case $1 in
  notSaved)
    echo "${v}The disk holding \"$game\" could not be written (Input/output error), so the change was not saved."
    [ "$who" = vtdb ] && echo "vtdb: the month was not ended; the game is as it was" ;;
  inDoubt)
    echo "${v}The disk failed while the changes to \"$game\" were saved (Input/output error), so the game may be as it stood or changed: which, is known once the game is opened again. Check the disk, then open the game and look at it before going on."
    [ "$who" = vtdb ] && echo "vtdb: the month may have ended or not; the game as it stood is kept in $d/c/Months all the same" ;;
  storedUnconfirmed)
    echo "${v}Turn 0 ended: the game is at turn 1 now and its month is stored. The disk did not confirm that it wrote the game's log into the file (Input/output error). Do not end the month again (that would end turn 1 too): check the disk, then check the game (vtdb check) before going on." ;;
  closedUnconfirmed)
    # Only the program closes the game after its month.
    [ "$who" = program ] && echo "The game was closed, but the disk did not confirm that it stored all of it (Input/output error). Check the disk, then check the game (vtdb check) before going on." ;;
  esac
  return 0
}
notSaved=0
doubts=0
# One run with the call $1 failed (and $2 after it), then the game as a crash leaves it, checked
# against what was said; sets rc, s and said.
point() {
  local call=$1 also=$2
  rm -rf "$d/c" "$d/crash"
  cp -a "$d/made" "$d/c"
  rc=0
  if [ -n "$also" ]; then export VT_FAULT_ALSO="$also"; else unset VT_FAULT_ALSO; fi
  month "$d/c" "$call" || rc=$?
  unset VT_FAULT_ALSO
  grep -q '^failed' "$d/log" || { fail "$who: [$call] was not reached"; return 1; }
  said=$(cat "$d/out" "$d/err")
  where="$who, [$(tr '\t' ' ' <<<"$call")]${also:+ and [$(tr '\t' ' ' <<<"$also")]} failed (exit $rc: $(head -c 300 <<<"$said" | tr '\n' ' '))"
  # The game as the next open finds it after the crash, twice: it stays what it was found.
  if [ -e "$d/c/Veltrane.mdb-wal.crash" ]; then
    mv "$d/c/Veltrane.mdb-wal.crash" "$d/c/Veltrane.mdb-wal"
    rm -f "$d/c/Veltrane.mdb-shm"
  fi
  if [ -d "$d/crash" ]; then
    rm -f "$d/c/Veltrane.mdb-shm" "$d/c/Veltrane.mdb-wal"
    cp "$d/crash/"* "$d/c/"
  fi
  "$vtdb" dump "$d/c/Veltrane.mdb" >"$d/now.dump" 2>&1 || fail "$where: the game fails its check"
  "$vtdb" dump "$d/c/Veltrane.mdb" >"$d/again.dump" 2>&1
  cmp -s "$d/now.dump" "$d/again.dump" || fail "$where: a second open finds another game"
  if cmp -s "$d/now.dump" "$d/before.dump"; then s=before; elif cmp -s "$d/now.dump" "$d/after.dump"; then s=after; else s=neither; fi
  # Each claim word for word, and against the game: the turn it names is the turn the listing
  # finds the game at once it is opened again.
  local err at
  err=$(cat "$d/err")
  at=$("$vtdb" restore "$d/c" --list 2>/dev/null | sed -n 's/^the game is at turn \([0-9]*\)$/\1/p')
  case $rc in
  1)
    [ "$s" = before ] || fail "$where: told not ended, yet after the crash the game is $s"
    [ "$err" = "$(said notSaved)" ] || fail "$where: exit 1 says '$err', not '$(said notSaved)'"
    [ "$(copies "$d/c")" -eq "$(copies "$d/made")" ] || fail "$where: not ended, yet a copy before the month is kept"
    [ "$at" = 0 ] || fail "$where: not ended, yet the game is at turn '$at'"
    ;;
  4)
    [ "$s" != neither ] || fail "$where: in doubt, and the game is neither before nor after"
    [ "$err" = "$(said inDoubt)" ] || fail "$where: exit 4 says '$err', not '$(said inDoubt)'"
    [ "$(copies "$d/c")" -gt "$(copies "$d/made")" ] || fail "$where: in doubt, yet the copy before the month is gone"
    # "open the game and look at it": its turn tells which game it is.
    if [ "$s" = before ]; then [ "$at" = 0 ] || fail "$where: in doubt before the month, yet at turn '$at'"; else [ "$at" = 1 ] || fail "$where: in doubt after the month, yet at turn '$at'"; fi
    ;;
  0 | 3)
    [ "$s" = after ] || fail "$where: told ended, yet the game is $s"
    [ "$at" = 1 ] || fail "$where: told ended, yet the game is at turn '$at'"
    if [ "$who" = program ]; then
      grep -qx "month ended: the game is at turn 1" "$d/out" || fail "$where: the month's end not told: $(cat "$d/out")"
    else
      grep -q "^month ended in " "$d/out" || fail "$where: the month's end not told: $(cat "$d/out")"
    fi
    if [ $rc -eq 3 ]; then
      [ "$err" = "$(said storedUnconfirmed)" ] || [ "$err" = "$(said closedUnconfirmed)" ] ||
        fail "$where: exit 3 says '$err', not '$(said storedUnconfirmed)'${who/vtdb/}${who/program/ or '$(said closedUnconfirmed)'}"
      # "check the game (vtdb check)", to the letter.
      "$vtdb" check "$d/c/Veltrane.mdb" >/dev/null 2>&1 || fail "$where: exit 3, and vtdb check fails"
    else
      [ -z "$err" ] || fail "$where: exit 0 says '$err'"
    fi
    ;;
  *) fail "$where: exit $rc" ;;
  esac
  return 0
}
for n in $(seq 1 "$syncs"); do
  call=$(printf 'sync\t%d\t/Veltrane.mdb-wal' "$n")
  point "$call" "" || continue
  [ "$rc" -eq 1 ] || continue
  notSaved=$((notSaved + 1))
  # A sync of the month's commit comes after its copy is written (the program's opening commits
  # before it).
  awk -F'\t' -v c="$call" '$0 == c { hit = f; exit } $3 ~ /^\/Months\// { f = 1 } END { exit !hit }' "$d/ref.log" || continue
  # The disk fails again as the log is emptied after it: the month is in doubt.
  also=$(awk -F'\t' '$1 == "then" && $2 == "truncate" && $4 == "/Veltrane.mdb-wal" { print $2 "\t" $3 "\t" $4; exit }' "$d/log")
  [ -n "$also" ] || { fail "$who: sync $n of the log failed, and the log was not emptied after it"; continue; }
  point "$call" "$also" || continue
  [ "$rc" -eq 4 ] || { fail "$where: the log not emptied, yet not in doubt"; continue; }
  doubts=$((doubts + 1))
  # The advice followed: the game opened again and its turn looked at (the listing); a month
  # that did not stand is ended once more, and one copy of the turn is kept before the month.
  [ "$s" = before ] && { "$vtdb" month "$d/c" --seed 5 >/dev/null 2>&1 || fail "$where: the month ended again failed"; }
  "$vtdb" dump "$d/c/Veltrane.mdb" | cmp -s - "$d/after.dump" || fail "$where: the advice followed, the game is not the month after"
  kept=$("$vtdb" restore "$d/c" --list 2>/dev/null | grep -c 'before the month')
  [ "$kept" -eq 1 ] || fail "$where: the advice followed, $kept copies before the month are kept"
done
# The commit's own sync is among them: a month was refused for it.
[ "$notSaved" -gt 0 ] || fail "$who: no failed sync of the log stopped the month"
[ "$doubts" -gt 0 ] || fail "$who: no month was left in doubt"
echo "$who: $syncs syncs of the log failed, $notSaved months told not ended, $doubts in doubt"
exit $failed
