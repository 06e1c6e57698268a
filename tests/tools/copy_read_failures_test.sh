#!/usr/bin/env bash
# A read of a kept copy the disk fails (EIO), the first or any later one, while vtdb restore --list
# or the program's restore reads it: the copy is told as one that cannot be read and not damaged
# for it, never as damaged or cut short, and nothing of the failure is remembered: the next
# listing with no failure lists it whole, and the restore tried again restores it.
#   copy_read_failures_test.sh VTDB PROGRAM_RESTORE SHIM [STEP] [list|program]
set -u
vtdb=$1
prestore=$2
shim=$3
step=${4:-50}
whose=${5:-list program}
d=$(mktemp -d)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
trap 'rm -rf "$d"' EXIT
# (A shim whose path holds a space is reached through a link: tests/tools/loadable.sh.)
. "$(dirname "$0")/loadable.sh"
shim=$(loadable "$shim" "$d") || exit 1

"$vtdb" campaign "$d/g" --races 2 --systems 8 --seed 3 --months 1 >/dev/null 2>&1 || fail "campaign"
turn=$("$vtdb" restore "$d/g" --list | awk '/^turn / { print $2; exit }')
[ -n "$turn" ] || { echo "FAIL: no kept month"; exit 1; }
copy=$(ls "$d/g/Months" | grep '^game.*\.mdb$' | head -1)
"$vtdb" dump "$d/g/Months/$copy" >"$d/copy.dump"
# The copy as the shim names it.
name=/Months/$(echo "$copy" | sed -E 's/[0-9]{5,}/#/g')
# The checks of the copies are not remembered yet: each run reads every page of it.
rm -f "$d/g/Months/.checks"

# Runs $1 (list|program) on a fresh copy of the folder in $d/c, the shim failing read $2 of the
# kept copy (0: counting only); the output in $d/said, the shim's log in $d/log.
run() {
  rm -rf "$d/c" "$d/log" "$d/log.places"
  cp -a "$d/g" "$d/c"
  unset VT_FAULT_CALL
  [ "$2" -gt 0 ] && export VT_FAULT_CALL=$(printf 'read\t%d\t%s' "$2" "$name")
  if [ "$1" = list ]; then
    VT_FAULT_DIR="$d/c" VT_FAULT_READS=1 VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=5 \
      LD_PRELOAD="$shim" timeout 60 "$vtdb" restore "$d/c" --list >"$d/said" 2>&1
  else
    VT_FAULT_DIR="$d/c" VT_FAULT_READS=1 VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=5 \
      LD_PRELOAD="$shim" timeout 60 "$prestore" "$d/c" "$turn" >"$d/said" 2>&1
  fi
}

# The listing with no failure, as every listing after a failure must be.
"$vtdb" restore "$d/g" --list >"$d/listed" 2>/dev/null
rm -f "$d/g/Months/.checks"
grep -q "^turn $turn .* whole .*$copy" "$d/listed" || fail "the copy is not listed whole: $(cat "$d/listed")"
wholeLine=$(grep "^turn $turn .*$copy" "$d/listed")

for who in $whose; do
  case "$who" in list | program) ;; *) fail "no reader $who"; exit 1 ;; esac
  run "$who" 0
  reads=$(grep -c "^read	[0-9]*	$name$" "$d/log")
  [ "$reads" -gt 10 ] || fail "$who: only $reads reads of the copy counted"
  tried=0
  for n in $(seq 1 "$reads"); do
    # The listing's reads each; of the restore's (every page of the copy, twice) the first and every STEP-th.
    [ "$who" = program ] && [ "$n" -gt 12 ] && [ $((n % step)) -ne 0 ] && continue
    run "$who" "$n"
    rc=$?
    tried=$((tried + 1))
    # A trial that did not reach its read tried nothing.
    grep -q "^failed	read	$n	$name$" "$d/log" || { fail "$who: read $n was never made"; continue; }
    said=$(sed 's/not damaged//g' "$d/said" | tr '\n' ' ')
    for never in DAMAGED damaged "cut short" "fails its check"; do
      case "$said" in *"$never"*) fail "$who, read $n failed: says \"$never\": $said" ;; esac
    done
    if [ "$who" = list ]; then
      # Read again after the failure, or told as not read, with the cause.
      # Word for word: the line listed whole, or the same line with the cause and advice in place
      # of "whole" (its page check's own failure named too, where that read failed).
      line=$(grep "^turn $turn .*$copy" "$d/said")
      unread="CANNOT BE READ: The file cannot be read (Input/output error). Check the disk, and try again: the copy is not damaged for it."
      [ "$line" = "$wholeLine" ] || [ "$line" = "${wholeLine/  whole  /  $unread  }" ] ||
        [ "$line" = "${wholeLine/  whole  /  cannot be read: Input/output error  $unread  }" ] ||
        fail "list, read $n failed: the copy's line is '$line'"
      [ "$(grep -v "^turn $turn .*$copy" "$d/said" | grep -v '^vtdb: check')" = "$(grep -v "^turn $turn .*$copy" "$d/listed")" ] ||
        fail "list, read $n failed: the listing's other lines differ: $said"
      # Nothing of it kept: the next listing, with no failure, is the listing.
      VT_FAULT_DIR= "$vtdb" restore "$d/c" --list >"$d/again" 2>/dev/null || fail "list, read $n failed: the next listing fails"
      cmp -s "$d/again" "$d/listed" || fail "list, read $n failed: the next listing differs: $(tr '\n' ' ' <"$d/again")"
    else
      if [ $rc -ne 0 ]; then
        # Word for word, naming the copy read (not the game written) and the disk as the cause.
        err=$(cat "$d/said")
        [ "$err" = "This copy cannot be read, so it cannot be restored: The file cannot be read (Input/output error). Check the disk, and try again: the copy is not damaged for it." ] ||
          [ "$err" = "The database \"$d/c/Months/$copy\" could not be read (Input/output error), so nothing was done with it. Check the disk, or the file's rights." ] ||
          fail "program, read $n failed: says '$err'"
        # "Check the disk, and try again": tried again, it restores.
        "$prestore" "$d/c" "$turn" >"$d/again" 2>&1 || fail "program, read $n failed: tried again it fails: $(tr '\n' ' ' <"$d/again")"
      fi
      "$vtdb" dump "$d/c/Veltrane.mdb" 2>/dev/null | cmp -s - "$d/copy.dump" || fail "program, read $n failed: the game is not the copy restored"
    fi
  done
  echo "$who: $tried of $reads reads of the kept copy failed in turn"
done
exit $failed
