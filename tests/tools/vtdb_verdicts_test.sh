#!/usr/bin/env bash
# vtdb's verdicts on a game folder, each by its true cause, the same from every command: a damaged
# game (month, results, check and restore --list name the same failing page, advise only vtdb's
# restore); a settings file, a Months folder or a kept copy that cannot be read (named so, never
# damage, no restore advised); a full disk (called full, the game left as it was); the path limit
# (a folder at the limit holds a game whose months end and restore, one character more is refused
# by every command that opens the game, naming the limit).
set -u
vtdb=$(realpath -s "$1")
d=$(mktemp -d)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cleanup() {
  mountpoint -q "$d/full" 2>/dev/null && umount "$d/full"
  chmod -R u+rwX "$d" 2>/dev/null
  rm -rf "$d"
}
trap cleanup EXIT
# Changes the byte at offset $2 of file $1: a set byte would leave it as it was one time in 256.
flip_byte() {
  local b; b=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d " ")
  printf "\\$(printf %03o $(( b ^ 0x5a )))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

"$vtdb" campaign "$d/g" --races 2 --systems 8 --seed 3 --months 2 >/dev/null 2>&1 || fail "campaign"
pages=$(( $(stat -c %s "$d/g/Veltrane.mdb") / 4096 ))

# A damaged game: one verdict, one text, the restore vtdb can do and nothing of the program's.
cp -a "$d/g" "$d/f"
flip_byte "$d/f/Veltrane.mdb" $(( pages / 2 * 4096 + 700 ))
verdict="is damaged: some of its pages cannot be read (page $(( pages / 2 + 1 )) of $pages fails its check). Restore it from a backup copy."
for args in "month $d/f" "results $d/f" "check $d/f/Veltrane.mdb" "restore $d/f --list"; do
  # shellcheck disable=SC2086
  out=$("$vtdb" $args 2>&1)
  echo "$out" | grep -qF "$verdict" || fail "vtdb ${args%% *} of a damaged game: ${out:0:400}"
  echo "$out" | grep -q "Restore an Earlier Month\|select another" && fail "vtdb ${args%% *} advises the program's way: ${out:0:400}"
done
for args in "month $d/f" "results $d/f"; do
  # shellcheck disable=SC2086
  out=$("$vtdb" $args 2>&1)
  echo "$out" | grep -qF "put it back with vtdb restore '$d/f' --turn 1" || fail "vtdb ${args%% *} names no restore: ${out:0:400}"
done

# A folder that is not there, a file given as a folder, a game's folder given as its file, a folder
# without its settings and a file that grew: each said as it is.
out=$("$vtdb" month "$d/nothere" 2>&1)
echo "$out" | grep -qF "The folder $d/nothere does not exist" || fail "a month in a folder not there: ${out:0:300}"
out=$("$vtdb" month "$d/g/Veltrane.mdb" 2>&1)
echo "$out" | grep -qF "$d/g/Veltrane.mdb is a file, not a game folder" || fail "a month given a file: ${out:0:300}"
for c in check dump; do
  out=$("$vtdb" $c "$d/g" 2>&1)
  echo "$out" | grep -qF "$d/g is a folder, not a game database; its game is $d/g/Veltrane.mdb" || fail "vtdb $c given the game's folder: ${out:0:300}"
done
# A turn not kept: said so with the listing that names the kept ones, which names that turn nowhere.
for c in restore results; do
  out=$("$vtdb" $c "$d/g" --turn 99 2>&1)
  echo "$out" | grep -qF "No copy of turn 99 is kept (vtdb restore $d/g --list lists the kept months)" || fail "vtdb $c of a turn not kept: ${out:0:300}"
done
out=$("$vtdb" restore "$d/g" --list 2>&1)
echo "$out" | grep -q "^turn 1 " || fail "the listing the advice names lists no kept month: ${out:0:300}"
echo "$out" | grep -q "^turn 99 " && fail "the listing names the turn said not kept: ${out:0:300}"
cp -a "$d/g" "$d/w"
rm "$d/w/veltrane.ini"
out=$(cd "$d" && "$vtdb" month "$d/w" 2>&1)
echo "$out" | grep -qF "The folder $d/w has no veltrane.ini" || fail "a month in a folder without its settings: ${out:0:300}"
cp "$d/g/veltrane.ini" "$d/w/"
head -c 4096 /dev/urandom >>"$d/w/Veltrane.mdb"
out=$("$vtdb" check "$d/w/Veltrane.mdb" 2>&1)
echo "$out" | grep -qF "it is longer than its $pages pages: its page $(( pages + 1 )), past its end, fails its check" || fail "a file that grew: ${out:0:300}"
rm -rf "$d/w"

# What cannot be read is named so, as nobody (root reads everything) where setpriv can.
as=()
nobody_vtdb=$vtdb
if [ "$(id -u)" -eq 0 ]; then
  . "$(dirname "$0")/as_nobody.sh"
  as_nobody "$vtdb" "$d" || as=(skip)
fi
if [ "${as[0]:-}" != skip ]; then
  cp -a "$d/g" "$d/u"
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$d/u"
  copy=$(ls "$d/u/Months/"game1-turn1-*.mdb)
  sum=$(md5sum < "$d/u/Veltrane.mdb")
  for what in ini Months copy; do
    case $what in
      ini) thing="$d/u/veltrane.ini"; said="The settings file \"$d/u/veltrane.ini\" cannot be read (Permission denied)" ;;
      Months) thing="$d/u/Months"; said="The folder \"$d/u/Months\" of the kept months cannot be read (Permission denied)" ;;
      copy) thing=$copy; said="cannot be read (Permission denied)" ;;
    esac
    chmod 000 "$thing"
    # A month needs no kept copy but the one it writes.
    commands=("restore $d/u --list" "restore $d/u --turn 1")
    [ $what = copy ] || commands+=("month $d/u")
    for args in "${commands[@]}"; do
      # shellcheck disable=SC2086
      out=$("${as[@]}" "$nobody_vtdb" $args 2>&1)
      echo "$out" | grep -qF "$said" || fail "vtdb ${args} with the $what unreadable: ${out:0:400}"
      echo "$out" | grep -qi "damaged\|does not fit\|0 copies\|No copy" && fail "vtdb ${args} with the $what unreadable names another cause: ${out:0:400}"
    done
    [ $what = copy ] && { out=$("${as[@]}" "$nobody_vtdb" restore "$d/u" --list 2>&1); echo "$out" | grep -q "CANNOT BE READ" || fail "the unreadable copy's line: $out"; }
    [ "$(md5sum < "$d/u/Veltrane.mdb")" = "$sum" ] || fail "the game changed with the $what unreadable"
    chmod u+rwX "$thing"
  done
  # A month with the newest copy out of reach gives its own copy the next place, not that one's.
  cp -a "$d/u" "$d/v"
  chmod 000 "$d/v/Months/"game1-turn1-*-n2-*.mdb
  out=$("${as[@]}" "$nobody_vtdb" month "$d/v" 2>&1) || fail "a month with its newest copy unreadable: ${out:0:400}"
  ls "$d/v/Months/"game1-turn2-*-n3-p2.mdb >/dev/null 2>&1 || fail "the month's copy took another place: $(ls "$d/v/Months")"
  rm -rf "$d/v"
  # A listing writes nothing: a game in a folder this user may not write is listed all the same,
  # and so is a game file this user may not write.
  chmod 555 "$d/u"
  out=$("${as[@]}" "$nobody_vtdb" restore "$d/u" --list 2>&1)
  echo "$out" | grep -q "^2 copies kept" || fail "the listing of a game that cannot be written: ${out:0:400}"
  chmod 444 "$d/u/Veltrane.mdb"
  out=$("${as[@]}" "$nobody_vtdb" restore "$d/u" --list 2>&1)
  echo "$out" | grep -q "^2 copies kept" || fail "the listing of a game file that cannot be written: ${out:0:400}"
  chmod 600 "$d/u/Veltrane.mdb"
  chmod 755 "$d/u"
  # The game damaged and its newest copy out of reach: the way back names that copy, why and what
  # makes it readable, before the older one that passes; with every copy out of reach, the newest.
  newest=$(ls "$d/u/Months/"game1-turn1-*.mdb)
  flip_byte "$d/u/Veltrane.mdb" $(( pages / 2 * 4096 + 700 ))
  chmod 000 "$newest"
  out=$("${as[@]}" "$nobody_vtdb" month "$d/u" 2>&1)
  echo "$out" | grep -qF "The newer kept month of turn 1 ($(basename "$newest")) cannot be read (Permission denied): let this user read it (chmod u+r '$newest') and it can be put back instead. The newest kept month of its line that passes its check is turn 0" ||
    fail "the damaged game's way back with its newest copy unreadable: ${out:0:600}"
  chmod 000 "$d/u/Months/"game1-turn*.mdb
  out=$("${as[@]}" "$nobody_vtdb" month "$d/u" 2>&1)
  echo "$out" | grep -qF "No kept month of its line that can be read passes its check. The newest, of turn 1 ($(basename "$newest")), cannot be read (Permission denied): let this user read it (chmod u+r '$newest'), then put it back with vtdb restore '$d/u' --turn 1" ||
    fail "the damaged game's way back with no copy readable: ${out:0:600}"
  out=$("${as[@]}" "$nobody_vtdb" restore "$d/u" --list 2>&1)
  echo "$out" | grep -qF "CANNOT BE READ: The file cannot be read (Permission denied). Let this user read it (chmod u+r), and it can be restored." ||
    fail "the listing of a copy that cannot be read: ${out:0:600}"
  chmod u+rw "$d/u/Months/"game1-turn*.mdb
fi

# A full disk is called full, and the game stays as it was (not when no tmpfs can be mounted here).
mkdir "$d/full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=12m tmpfs "$d/full" 2>/dev/null; then
  for free in 0 20 60; do
    rm -rf "$d/full/g" "$d/full/fill"
    cp -a "$d/g" "$d/full/g"
    avail=$(df -k --output=avail "$d/full" | tail -1)
    dd if=/dev/zero of="$d/full/fill" bs=1k count=$(( avail > free ? avail - free : 0 )) status=none 2>/dev/null
    sum=$(md5sum < "$d/full/g/Veltrane.mdb")
    for c in month results; do
      out=$("$vtdb" $c "$d/full/g" 2>&1) && continue
      echo "$out" | grep -q "is full\|No space left on device" || fail "vtdb $c with ${free} kB free: ${out:0:400}"
      echo "$out" | grep -qi "damaged\|restore\|No such file" && fail "vtdb $c with ${free} kB free names another cause: ${out:0:400}"
    done
    [ "$(md5sum < "$d/full/g/Veltrane.mdb")" = "$sum" ] || cmp -s "$d/full/g/Veltrane.mdb" "$d/g/Veltrane.mdb" ||
      "$vtdb" check "$d/full/g/Veltrane.mdb" >/dev/null 2>&1 || fail "the game on a full disk with ${free} kB free is no longer whole"
  done
  umount "$d/full"
fi

# The path limit: as vtdb create names it; a folder of that length holds a game whose months end
# and restore, a folder one longer is refused by every command that opens the game.
deep="$d/p"
while [ ${#deep} -lt 600 ]; do deep="$deep/$(printf 'x%.0s' $(seq 40))"; done
most=$("$vtdb" create "$deep" 2>&1 | sed -n 's/.*characters, at most \([0-9]*\)).*/\1/p')
[ -n "$most" ] || fail "vtdb create names no limit"
at="$d/p"
while [ ${#at} -lt "${most:-0}" ]; do n=$(( most - ${#at} - 1 )); [ $n -gt 40 ] && n=40; at="$at/$(printf 'y%.0s' $(seq $n))"; done
[ ${#at} -eq "${most:-0}" ] || fail "a folder of ${most} characters was not made: ${#at}"
"$vtdb" campaign "$at" --races 2 --systems 6 --seed 3 --months 2 >/dev/null 2>&1 || fail "campaign at the limit"
"$vtdb" restore "$at" --turn 1 >/dev/null 2>&1 || fail "restore at the limit"
"$vtdb" month "$at" >/dev/null 2>&1 || fail "month after the restore at the limit"
"$vtdb" results "$at" >/dev/null 2>&1 || fail "results at the limit"
over="${at}z"
cp -a "$at" "$over"
for args in "month $over" "results $over" "restore $over --list" "restore $over --turn 1" "races $over"; do
  # shellcheck disable=SC2086
  out=$("$vtdb" $args 2>&1) && fail "vtdb ${args%% *} one character past the limit"
  echo "$out" | grep -qF "too long for the database library ($(( most + 1 )) characters, at most $most)" ||
    fail "vtdb ${args%% *} one past the limit: ${out:0:300}"
done

[ $failed -eq 0 ] && echo "vtdb verdicts: passed"
exit $failed
