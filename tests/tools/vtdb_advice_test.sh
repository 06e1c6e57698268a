#!/usr/bin/env bash
# What vtdb says it does and advises holds, followed to the letter:
# - every command vtdb help lists exits 2 on a wrong option, and its help names that status;
# - "vtdb help month"'s exit 4 names what shows the game's turn, and the listing shows it;
# - no command leaves a lock file in a folder that holds no game;
# - vtdb results whose PDFs are written but whose folder the disk did not confirm exits 3, as
#   month and restore do, with every file in place, and "write them again" works;
# - every chmod a message advises (a kept months folder shut, one the old advice left unsearchable,
#   a kept copy shut), run as the user told, makes the next step work. Root reads everything, so
#   these run as nobody where setpriv can; elsewhere they are skipped, and said so.
set -u
vtdb=$(realpath "$1")
shim=$(realpath "$2")
program=$(realpath "$3")
d=$(mktemp -d)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
cleanup() {
  chmod -R u+rwX "$d" 2>/dev/null
  rm -rf "$d"
}
trap cleanup EXIT
# (A shim whose path holds a space is reached through a link: tests/tools/loadable.sh.)
. "$(dirname "$0")/loadable.sh"
shim=$(loadable "$shim" "$d") || exit 1

"$vtdb" campaign "$d/g" --races 2 --systems 6 --seed 3 --months 2 >/dev/null 2>&1 || { echo "FAIL: campaign"; exit 1; }

# Every command, as vtdb help lists them: a wrong option is exit 2, and its help says so. Those the
# help once left out are among them.
listed=$("$vtdb" help | sed -n 's/^  vtdb \([a-z]*\).*/\1/p')
for must in create check campaign dump month restore results races; do
  grep -qx "$must" <<<"$listed" || fail "vtdb help lists no $must"
done
for c in $listed; do
  [ "$c" = help ] && continue
  rm -rf "$d/none"
  "$vtdb" "$c" "$d/none" --no-such-option >/dev/null 2>&1
  rc=$?
  [ $rc -eq 2 ] || fail "vtdb $c with a wrong option exits $rc"
  [ -e "$d/none" ] && fail "vtdb $c with a wrong option made $d/none"
  "$vtdb" help "$c" | tr '\n' ' ' | grep -q "Exit status: .* 2 wrong options" || fail "vtdb help $c names no exit 2: $("$vtdb" help "$c" | grep -A3 'Exit status')"
done

# Exit 4 of a month: the turn the game is at, which the listing names first.
help=$("$vtdb" help month | tr '\n' ' ' | tr -s ' ')
grep -qF "4 in doubt: the disk failed as the month was saved, so it may stand or not (check the disk, then see the turn the game is at, which vtdb restore DIR --list names first, before ending it again" <<<"$help" ||
  fail "vtdb help month's exit 4: $help"
first=$("$vtdb" restore "$d/g" --list 2>/dev/null | head -1)
[ "$first" = "the game is at turn 2" ] || fail "the listing names first '$first', not the game's turn 2"
cp -a "$d/g" "$d/m"
"$vtdb" month "$d/m" >/dev/null 2>&1 || fail "a month"
first=$("$vtdb" restore "$d/m" --list 2>/dev/null | head -1)
[ "$first" = "the game is at turn 3" ] || fail "after a month the listing names first '$first'"
rm -rf "$d/m"
"$vtdb" campaign "$d/m" --races 2 --systems 6 --seed 3 >/dev/null 2>&1 || fail "a campaign of no month"
first=$("$vtdb" restore "$d/m" --list 2>/dev/null | head -1)
[ "$first" = "the game is at turn 0" ] || fail "a game with no month kept lists first '$first'"
rm -rf "$d/m"

# A folder that holds no game is left as it was by every command that takes a folder's game.
mkdir "$d/empty"
for args in "month $d/empty" "restore $d/empty --list" "restore $d/empty --turn 1" "results $d/empty" "races $d/empty"; do
  # shellcheck disable=SC2086
  "$vtdb" $args >/dev/null 2>&1 && fail "vtdb $args in a folder with no game succeeded"
  [ -z "$(ls -A "$d/empty")" ] || fail "vtdb $args left $(ls -A "$d/empty") in a folder with no game"
done

# Results written, their folder's sync failed: exit 3, every file there and whole, and the advice.
cp -a "$d/g" "$d/r"
"$vtdb" results "$d/r" >"$d/ref.out" 2>/dev/null || fail "results"
files=$(grep -c '\.pdf$' "$d/ref.out")
rm -rf "$d/r/Results" "$d/log" "$d/log.places"
VT_FAULT_DIR="$d/r" VT_FAULT_LOG="$d/log" VT_FAULT_CALL="sync	1	/Results" VT_FAULT_ERRNO=5 LD_PRELOAD="$shim" \
  "$vtdb" results "$d/r" >"$d/out" 2>"$d/err"
rc=$?
grep -q '^failed' "$d/log" || fail "the sync of the results' folder was not reached"
[ $rc -eq 3 ] || fail "results with their folder's sync failed exit $rc"
said=$(grep -v '^QStandardPaths' "$d/err")
[ "$said" = "vtdb: The disk did not confirm that it stored the results in '$d/r/Results' (Input/output error). Check the disk, and write them again." ] ||
  fail "results with their folder's sync failed say: $said"
[ "$(grep -c '\.pdf$' "$d/out")" -eq "$files" ] || fail "exit 3 names $(grep -c '\.pdf$' "$d/out") of $files files"
while IFS= read -r f; do
  tail -c 32 "$f" | grep -q '%%EOF' || fail "exit 3, yet $f is not whole"
done < <(grep '\.pdf$' "$d/out")
"$vtdb" results "$d/r" >/dev/null 2>&1 || fail "the results written again fail"
rm -rf "$d/r"

# The chmods advised, as the user they are advised to.
# The build may stand where nobody cannot enter: nobody runs copies (as_nobody.sh), the program's
# beside vtdb's.
as=()
if [ "$(id -u)" -eq 0 ]; then
  . "$(dirname "$0")/as_nobody.sh"
  if as_nobody "$vtdb" "$d" && cp "$program" "$d/nobody/tools/" && chmod a+rx "$d/nobody/tools/$(basename "$program")"; then
    vtdb=$nobody_vtdb
    program=$d/nobody/tools/$(basename "$program")
  else
    echo "skipped: the advised chmods (root ignores file modes, and nobody cannot run the programs here)"
    as=(skip)
  fi
fi
# The advice's chmod in what $1 says, as one line.
advised() { grep -o "chmod u+[rwx]* '[^']*'" <<<"$1" | head -1; }
if [ "${as[0]:-}" != skip ]; then
  u=$d/u
  cp -a "$d/g" "$u"
  [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$u"
  months=$u/Months
  # The folder shut, and shut but for reading and writing (as "read and write it" left it).
  for mode in 000 600; do
    chmod "$mode" "$months"
    for args in "restore $u --list" "month $u"; do
      # shellcheck disable=SC2086
      out=$("${as[@]}" "$vtdb" $args 2>&1) && fail "vtdb $args with Months at $mode succeeded"
      want="The folder \"$months\" of the kept months cannot be read (Permission denied), so no kept month can be listed, kept or restored. Let this user read, write and search it (chmod u+rwx '$months')."
      grep -qF "$want" <<<"$out" || fail "vtdb $args with Months at $mode: ${out:0:500}"
      grep -q "17592186044416\|CANNOT BE READ" <<<"$out" && fail "vtdb $args with Months at $mode lists copies it cannot read: ${out:0:500}"
    done
    # Followed: the listing and the month go on.
    line=$(advised "$out")
    [ "$line" = "chmod u+rwx '$months'" ] || fail "the advice with Months at $mode is '$line'"
    eval "${as[*]} $line" || fail "the advised $line fails"
    out=$("${as[@]}" "$vtdb" restore "$u" --list 2>&1) || fail "the listing after $line: ${out:0:400}"
    grep -q "^turn 1 .* whole " <<<"$out" || fail "the listing after $line: ${out:0:400}"
  done
  # The game's program, too: the start beside a shut folder with the game damaged names the chmod.
  cp "$u/Veltrane.mdb" "$d/whole.mdb"
  dd if=/dev/zero of="$u/Veltrane.mdb" bs=100 count=1 conv=notrunc status=none
  chmod 600 "$months"
  out=$(cd "$u" && "${as[@]}" "$program" "$u" hold </dev/null 2>&1)
  line=$(advised "$out")
  [ "$line" = "chmod u+rwx '$months'" ] || fail "the start beside a shut Months advises '$line': ${out:0:500}"
  eval "${as[*]} $line"
  out=$(cd "$u" && "${as[@]}" "$program" "$u" hold </dev/null 2>&1)
  grep -qF "put it back with vtdb restore '$u' --turn 1 " <<<"$out" || fail "the start after $line names no way back: ${out:0:500}"
  # A kept copy shut: the way back names it with the chmod of it, which opens it.
  newest=$(ls "$months/"game1-turn1-*.mdb)
  chmod 000 "$newest"
  out=$("${as[@]}" "$vtdb" month "$u" 2>&1)
  line=$(advised "$out")
  [ "$line" = "chmod u+r '$newest'" ] || fail "the way back past a shut copy advises '$line': ${out:0:500}"
  eval "${as[*]} $line" || fail "the advised $line fails"
  out=$("${as[@]}" "$vtdb" month "$u" 2>&1)
  grep -qF "The newest kept month of its line that passes its check is turn 1 " <<<"$out" || fail "after $line the way back: ${out:0:500}"
  # The listing's advice for a copy it cannot read: "chmod u+r" of the file the line names.
  chmod 000 "$newest"
  out=$("${as[@]}" "$vtdb" restore "$u" --list 2>&1)
  grep -qF "CANNOT BE READ: The file cannot be read (Permission denied). Let this user read it (chmod u+r), and it can be restored.  $(basename "$newest")" <<<"$out" ||
    fail "the listing of a shut copy: ${out:0:600}"
  "${as[@]}" chmod u+r "$newest" || fail "chmod u+r of the listed copy fails"
  out=$("${as[@]}" "$vtdb" restore "$u" --turn 1 2>&1) || fail "the restore after chmod u+r: ${out:0:400}"
  "${as[@]}" "$vtdb" check "$u/Veltrane.mdb" >/dev/null 2>&1 || fail "the game restored after chmod u+r fails its check"
fi

[ $failed -eq 0 ] && echo "vtdb advice: passed"
exit $failed
