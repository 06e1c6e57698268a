#!/usr/bin/env bash
# vtdb against a game the program holds open (a second process opening it as the program does):
# every command that writes it refuses, saying so, and leaves the game and its copies as they
# were; the reading commands still read. Once the program has closed the game, the restore it
# refused goes through and stays (the program's close writes nothing back).
set -u
vtdb=$1
holder=$2
d=$(mktemp -d)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$d"
}
trap cleanup EXIT
# Changes the byte at offset $2 of file $1: a set byte would leave it as it was one time in 256.
flip_byte() {
  local b; b=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d " ")
  printf "\\$(printf %03o $(( b ^ 0x5a )))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Starts the holder on folder $1; closing fd 7 (its standard input) closes the game.
hold() {
  rm -f "$d/in" "$d/said"
  mkfifo "$d/in"
  "$holder" "$1" hold <"$d/in" >"$d/said" 2>&1 &
  pid=$!
  exec 7>"$d/in"
  for _ in $(seq 3000); do grep -q held "$d/said" 2>/dev/null && return; kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fail "the program did not open $1: $(cat "$d/said")"
}
release() {
  exec 7>&-
  wait "$pid" 2>/dev/null
  pid=
}
state() { md5sum "$1/Veltrane.mdb" "$1"/Months/*.mdb 2>/dev/null | md5sum; }

"$vtdb" campaign "$d/g" --races 2 --systems 8 --seed 3 --months 2 >/dev/null 2>&1 || fail "campaign"
said="is open in the program, so nothing was changed: close the game in the program first"

for game in whole damaged; do
  rm -rf "$d/h"
  cp -a "$d/g" "$d/h"
  pages=$(( $(stat -c %s "$d/h/Veltrane.mdb") / 4096 ))
  hold "$d/h"
  # Damaged while open, as the testers did it: the program already holds it.
  [ $game = damaged ] && flip_byte "$d/h/Veltrane.mdb" $(( (pages - 2) * 4096 + 700 ))
  before=$(state "$d/h")
  for args in "month $d/h" "restore $d/h --turn 1" "campaign $d/h --races 2 --systems 8 --seed 4 --months 1"; do
    # shellcheck disable=SC2086
    out=$("$vtdb" $args 2>&1) && fail "vtdb ${args%% *} of a $game game the program holds went through: ${out:0:300}"
    [ "${args%% *}" = campaign ] && { echo "$out" | grep -q "already exists" || fail "campaign over a held game: ${out:0:300}"; continue; }
    echo "$out" | grep -qF "$said" || fail "vtdb ${args%% *} of a $game game the program holds: ${out:0:400}"
  done
  [ "$(state "$d/h")" = "$before" ] || fail "a refused command changed the $game game or its copies"
  # Reading commands read.
  out=$("$vtdb" restore "$d/h" --list 2>&1) || fail "restore --list of a $game game the program holds: ${out:0:300}"
  echo "$out" | grep -q "copies kept" || fail "restore --list of a held game lists nothing: ${out:0:300}"
  out=$("$vtdb" races "$d/h" 2>&1)
  [ $game = whole ] && { [ -n "$out" ] || fail "races of a held game"; }

  release
  # Closed: the restore goes through and the game stays restored.
  out=$("$vtdb" restore "$d/h" --turn 1 2>&1) || fail "restore of the $game game once closed: ${out:0:300}"
  out=$("$vtdb" check "$d/h/Veltrane.mdb" 2>&1) || fail "the $game game once restored: ${out:0:300}"
done

# A game damaged in every page but the first while the program holds it: vtdb cannot read it, and
# offers its restore as it works now, once the program has closed the game; then as it stands.
rm -rf "$d/p"
cp -a "$d/g" "$d/p"
hold "$d/p"
for page in $(seq 1 $(( $(stat -c %s "$d/p/Veltrane.mdb") / 4096 - 1 ))); do flip_byte "$d/p/Veltrane.mdb" $(( page * 4096 + 700 )); done
closing="once the game is closed in the program (Game, Exit)"
out=$("$vtdb" races "$d/p" 2>&1) && fail "races of a game damaged in its first page read it: ${out:0:300}"
echo "$out" | grep -q -- "--turn 1 $closing" || fail "a damaged held game's way back is offered as if the game were free: ${out:0:600}"
release
out=$("$vtdb" races "$d/p" 2>&1)
echo "$out" | grep -q -- "--turn 1 (" || fail "a damaged game's way back, once closed: ${out:0:600}"
echo "$out" | grep -qF "$closing" && fail "a damaged game closed in the program is still said to be held: ${out:0:600}"

[ $failed -eq 0 ] && echo "vtdb against a held game: passed"
exit $failed
