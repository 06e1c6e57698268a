#!/usr/bin/env bash
# A read of the game file the disk fails (EIO) while the program opens the game (a second process
# opening it as the program does) or while vtdb check opens and checks it: the message names the
# disk's failure to read the file, never a damaged game, a failed save or a restore. The first
# reads (the key check, the header) are each failed, the later ones every STEP-th. The fifth
# argument names one of the two (program or check; none: both), for ctest to run them side by side.
set -u
vtdb=$1
holder=$2
shim=$3
step=${4:-9}
whose=${5:-program check}
d=$(mktemp -d)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
trap 'rm -rf "$d"' EXIT
# (A shim whose path holds a space is reached through a link: tests/tools/loadable.sh.)
. "$(dirname "$0")/loadable.sh"
shim=$(loadable "$shim" "$d") || exit 1

"$vtdb" campaign "$d/g" --races 2 --systems 8 --seed 3 --months 1 >/dev/null 2>&1 || fail "campaign"

# Runs $1 (program|check) on a fresh copy of the game, the shim failing read $2 of the game file
# (0: counting only); the output in $d/said, the shim's log in $d/log.
run() {
  rm -rf "$d/c" "$d/log" "$d/log.places"
  cp -r "$d/g" "$d/c"
  unset VT_FAULT_CALL
  [ "$2" -gt 0 ] && export VT_FAULT_CALL=$(printf 'read\t%d\t/Veltrane.mdb' "$2")
  if [ "$1" = program ]; then
    echo | VT_FAULT_DIR="$d/c" VT_FAULT_READS=1 VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=5 \
      LD_PRELOAD="$shim" timeout 300 "$holder" "$d/c" hold >"$d/said" 2>&1
  else
    (cd "$d/c" && VT_FAULT_DIR="$d/c" VT_FAULT_READS=1 VT_FAULT_LOG="$d/log" VT_FAULT_ERRNO=5 \
      LD_PRELOAD="$shim" timeout 300 "$vtdb" check "$d/c/Veltrane.mdb" >"$d/said" 2>&1)
  fi
}

for who in $whose; do
  case "$who" in program | check) ;; *) fail "no opener $who"; exit 1 ;; esac
  run "$who" 0
  reads=$(grep -c "^read	[0-9]*	/Veltrane.mdb$" "$d/log")
  [ "$reads" -gt 20 ] || fail "$who: only $reads reads of the game counted"
  tried=0
  for n in $(seq 1 "$reads"); do
    [ "$n" -gt 12 ] && [ $((n % step)) -ne 0 ] && continue
    run "$who" "$n"
    tried=$((tried + 1))
    # A trial that did not reach its read tried nothing.
    grep -q "^failed	read	$n	/Veltrane.mdb$" "$d/log" || { fail "$who: read $n was never made"; continue; }
    said=$(tr '\n' ' ' <"$d/said")
    for never in damaged "not saved" written estore; do
      case "$said" in *"$never"*) fail "$who, read $n failed: says \"$never\": $said" ;; esac
    done
    # Opened all the same (SQLite read the page again): nothing to tell.
    case "$said" in held*|*"is complete"*) continue ;; esac
    # Word for word: the file as each names it, the disk's cause, and the advice, which followed
    # (the disk works again) opens the game.
    if [ "$who" = program ]; then want='The database "Veltrane.mdb"'; else want="vtdb: The database \"$d/c/Veltrane.mdb\""; fi
    want="$want could not be read (Input/output error), so nothing was done with it. Check the disk, or the file's rights."
    [ "$(cat "$d/said")" = "$want" ] || fail "$who, read $n failed: says '$(cat "$d/said")', not '$want'"
    if [ "$who" = program ]; then
      again=$(echo | "$holder" "$d/c" hold 2>&1)
      [ "$again" = held ] || fail "$who, read $n failed: opened again it says '$again'"
    else
      "$vtdb" check "$d/c/Veltrane.mdb" >/dev/null 2>&1 || fail "$who, read $n failed: checked again it fails"
    fi
  done
  echo "$who: $tried of $reads reads failed in turn"
done
exit $failed
