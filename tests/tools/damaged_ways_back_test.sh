#!/usr/bin/env bash
# One damaged game file, one way back, whichever way the referee comes to it: vtdb check, restore
# --list, month and results, and the program's start, each name the file damaged and the same
# newest kept month with the same vtdb restore line; that line, followed to the letter, gives back
# a game that is whole at that month's turn. Each damaged state: cut short (inside its first page,
# by whole pages), its header zeroed, a text file or another installation's game copied over it, a
# middle page zeroed, its last page zeroed.
set -u
vtdb=$1
program=$2
d=$(mktemp -d)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
trap 'rm -rf "$d"' EXIT

"$vtdb" campaign "$d/g" --races 2 --systems 8 --seed 3 --months 2 >/dev/null 2>&1 || { echo "FAIL: campaign"; exit 1; }
"$vtdb" campaign "$d/other" --races 2 --systems 6 --seed 4 >/dev/null 2>&1 || { echo "FAIL: the other campaign"; exit 1; }
pages=$(( $(stat -c %s "$d/g/Veltrane.mdb") / 4096 ))
# The game's folder as the program's start names it: its working folder, the game's own.
s=$d/s
f=$s/Veltrane.mdb

damage() {
  case $1 in
    "cut to 8 bytes") truncate -s 8 "$f" ;;
    "cut to 2048 bytes") truncate -s 2048 "$f" ;;
    "cut by whole pages") truncate -s $(( (pages - 2) * 4096 )) "$f" ;;
    "its header zeroed") dd if=/dev/zero of="$f" bs=100 count=1 conv=notrunc status=none ;;
    "a text file over it") yes "a text that is no game" | head -c 9000 >"$f" ;;
    "another game over it") cp "$d/other/Veltrane.mdb" "$f" ;;
    "a middle page zeroed") dd if=/dev/zero of="$f" bs=4096 seek=$(( pages / 2 )) count=1 conv=notrunc status=none ;;
    "its last page zeroed") dd if=/dev/zero of="$f" bs=4096 seek=$(( pages - 1 )) count=1 conv=notrunc status=none ;;
  esac
}

for state in "cut to 8 bytes" "cut to 2048 bytes" "cut by whole pages" "its header zeroed" "a text file over it" \
             "another game over it" "a middle page zeroed" "its last page zeroed"; do
  rm -rf "$s"
  cp -a "$d/g" "$s"
  damage "$state"
  damaged=$(md5sum <"$f")
  ways=()
  for way in "check $f" "restore $s --list" "month $s" "results $s" start; do
    named=$f
    if [ "$way" = start ]; then
      # The program names its game as Report.mdb does, in its own folder.
      named=Veltrane.mdb
      out=$("$program" "$s" hold </dev/null 2>&1) && fail "$state: the program's start opened it"
    else
      # shellcheck disable=SC2086
      out=$("$vtdb" $way 2>&1)
      rc=$?
      # A listing lists the kept months all the same.
      [ "${way%% *}" = restore ] || [ $rc -eq 1 ] || fail "$state: vtdb ${way%% *} exited $rc"
    fi
    echo "$out" | grep -qF "The game database \"$named\" is damaged: some of its pages cannot be read" || fail "$state, ${way%% *}: not named damaged: ${out:0:500}"
    # The kept month named and its line, up to the listing it points to.
    back=$(echo "$out" | grep -o "The newest kept month of its line that passes its check is turn [0-9]* ([^)]*): put it back with vtdb restore '$s' --turn [0-9]* " | head -1)
    [ -n "$back" ] || fail "$state, ${way%% *}: no way back: ${out:0:600}"
    ways+=("$back")
  done
  [ "$(md5sum <"$f")" = "$damaged" ] || fail "$state: a verdict wrote the damaged file"
  for w in "${ways[@]}"; do [ "$w" = "${ways[0]}" ] || fail "$state: two ways back: '${ways[0]}' and '$w'"; done
  turn=$(echo "${ways[0]}" | sed -n 's/.*--turn \([0-9]*\) $/\1/p')
  [ "$turn" = 1 ] || { fail "$state: the way back names turn ${turn:-none}, not the month before the last"; continue; }
  # Followed to the letter.
  out=$(eval "\"\$vtdb\" ${ways[0]#*put it back with vtdb }" 2>&1) || fail "$state: the line does not work: ${out:0:400}"
  echo "$out" | grep -q "^restored turn $turn " || fail "$state: the line restored nothing: ${out:0:400}"
  out=$("$vtdb" check "$f" 2>&1) || fail "$state: the game put back is not whole: ${out:0:400}"
  out=$("$vtdb" restore "$s" --list 2>&1)
  echo "$out" | grep -q "damaged" && fail "$state: the game put back is still called damaged: ${out:0:400}"
  out=$("$vtdb" month "$s" 2>&1) || fail "$state: no month ends on the game put back: ${out:0:400}"
done

[ $failed -eq 0 ] && echo "damaged ways back: passed"
exit $failed
