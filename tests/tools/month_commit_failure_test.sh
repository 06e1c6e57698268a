#!/usr/bin/env bash
# A month whose commit the disk failed (each sync of the game's log failed with EIO, in turn, by
# vtdb month or the program's Next Turn): what it says is what the game is, and it stays so after
# a crash at the very end of vtdb month (the log kept as it was when it removed it, put back as a
# crash leaves it), or while the program shows its message (the game and its log copied then),
# and the next open. "not saved" / "not ended" with the game as
# before and no new copy kept; "in doubt" with either game and its copy kept; ended with the game
# after. The last argument names one of the two (vtdb or program).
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
  case $rc in
  1)
    [ "$s" = before ] || fail "$where: told not ended, yet after the crash the game is $s"
    grep -Eq 'not saved|nothing of them was stored|not ended' <<<"$said" || fail "$where: exit 1 without saying the month was not saved"
    [ "$(copies "$d/c")" -eq "$(copies "$d/made")" ] || fail "$where: not ended, yet a copy before the month is kept"
    ;;
  4)
    [ "$s" != neither ] || fail "$where: in doubt, and the game is neither before nor after"
    grep -q 'may be as it stood or changed' <<<"$said" || fail "$where: exit 4 without the doubt"
    [ "$(copies "$d/c")" -gt "$(copies "$d/made")" ] || fail "$where: in doubt, yet the copy before the month is gone"
    ;;
  0 | 3) [ "$s" = after ] || fail "$where: told ended, yet the game is $s" ;;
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
