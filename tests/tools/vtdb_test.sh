#!/usr/bin/env bash
# vtdb create / check on a fresh folder, and its refusals, in parts that ctest runs side by side
# (the part as the second argument; none runs them all, in order).
set -u
vtdb="$1"
d="$(mktemp -d)"
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Changes the byte at offset $2 of file $1 (never writes the value it already holds).
flip_byte() {
  local b; b=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d " ")
  printf "\\$(printf %03o $(( b ^ 0x5a )))" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null
}

mode() { stat -c %a "$1"; }
key() { sed -n 's/^DatabasePassword = //p' "$1/veltrane.ini"; }
part="${2:-all}"
case "$part" in all | create | kill | commands | loads) ;; *) fail "no part $part of this test" ;; esac

# create, check and campaign on fresh folders, and their refusals.
part_create() {
  "$vtdb" create "$d/w" >/dev/null || fail "create on an empty folder"
  [ -f "$d/w/Veltrane.mdb" ] && [ -f "$d/w/Report.mdb" ] || fail "files not made"
  head -c 15 "$d/w/Veltrane.mdb" | grep -q "SQLite format 3" && fail "game database is not encrypted"
  head -c 15 "$d/w/Report.mdb" | grep -q "SQLite format 3" || fail "report database should be plain"
  "$vtdb" check "$d/w/Veltrane.mdb" >/dev/null || fail "check of a new database"
  # Its owner's alone: the folder, both databases and the settings with the key, which is the
  # installation's own, not the built-in one.
  [ "$(mode "$d/w")" = 700 ] || fail "folder made with mode $(mode "$d/w")"
  for f in Veltrane.mdb Report.mdb veltrane.ini; do
    [ "$(mode "$d/w/$f")" = 600 ] || fail "$f made with mode $(mode "$d/w/$f")"
  done
  [ "$(key "$d/w" | wc -c)" -eq 65 ] || fail "no key of its own: $(key "$d/w")"
  grep -q "tovelmar57" "$d/w/veltrane.ini" && fail "the built-in key was written"
  wkey=$(key "$d/w")

  sum=$(md5sum "$d/w/Veltrane.mdb")
  out=$("$vtdb" create "$d/w" 2>&1) && fail "create over existing files succeeded"
  echo "$out" | grep -q "already exists" || fail "no clear message for an existing file: $out"
  [ "$sum" = "$(md5sum "$d/w/Veltrane.mdb")" ] || fail "existing file was changed"

  echo "not a database" > "$d/junk.mdb"
  out=$("$vtdb" check "$d/junk.mdb" 2>&1) && fail "check of a non-database succeeded"
  echo "$out" | grep -q "not a game database" || fail "unclear message for a non-database: $out"
  printf 'DatabasePassword = otherkey99\n' > "$d/w/veltrane.ini"
  out=$("$vtdb" check "$d/w/Veltrane.mdb" 2>&1) && fail "check with a wrong key succeeded"
  echo "$out" | grep -q "otherkey99" && fail "the database password was shown"

  if [ "$(id -u)" -ne 0 ]; then
    mkdir "$d/ro" && chmod 500 "$d/ro"
    "$vtdb" create "$d/ro" >/dev/null 2>&1 && fail "create in a read-only folder succeeded"
  fi
  # campaign: a small one made, checked complete, counted; its refusals write nothing.
  out=$("$vtdb" campaign "$d/c" --races 3 --systems 50 --seed 11 2>&1) || fail "campaign: $out"
  echo "$out" | grep -q "3 races, 50 systems" || fail "campaign summary: $out"
  echo "$out" | grep -q "Veltrane: a window opened" && fail "campaign asked a question over unsaved rows: $out"
  "$vtdb" check "$d/c/Veltrane.mdb" >/dev/null || fail "check of a campaign database"
  [ "$(mode "$d/c")" = 700 ] || fail "campaign folder made with mode $(mode "$d/c")"
  for f in Veltrane.mdb Report.mdb veltrane.ini; do
    [ "$(mode "$d/c/$f")" = 600 ] || fail "campaign $f made with mode $(mode "$d/c/$f")"
  done
  [ "$(key "$d/c")" != "$wkey" ] || fail "two installations share a key"
  out=$("$vtdb" campaign "$d/c" --races 3 --systems 50 --seed 11 2>&1) && fail "campaign over existing files succeeded"
  echo "$out" | grep -q "already exists" || fail "no clear message for an existing campaign: $out"
  for args in "--races 4 --systems 3 --seed 1" "--races 0 --systems 3 --seed 1" "--races x --systems 3 --seed 1" \
              "--races 2 --systems 3" "--races 2 --systems 3 --seed 1 --extra 2" "--races 2 --systems 99999 --seed 1"; do
    # shellcheck disable=SC2086
    "$vtdb" campaign "$d/bad" $args >/dev/null 2>&1 && fail "campaign accepted $args"
    [ -e "$d/bad/Veltrane.mdb" ] && fail "campaign with $args left a database"
  done
  # campaign with fleets: the rows asked for are counted in the summary; bad counts write nothing.
  out=$("$vtdb" campaign "$d/cf" --races 2 --systems 10 --seed 3 --fleets 5 --ships 17 2>&1) || fail "campaign with fleets: $out"
  echo "$out" | grep -q "2 races, 10 systems, 5 fleets, 17 ships" || fail "campaign with fleets summary: $out"
  "$vtdb" check "$d/cf/Veltrane.mdb" >/dev/null || fail "check of a campaign database with fleets"
  # A campaign whose class's first ships served in fleets away from the yard: its yard work on them
  # is all done at the yard, which the check holds it to.
  "$vtdb" campaign "$d/cy" --races 3 --systems 40 --seed 11 --fleets 12 --ships 60 >/dev/null 2>&1 || fail "campaign of 60 ships"
  out=$("$vtdb" check "$d/cy/Veltrane.mdb" 2>&1) || fail "check of the campaign of 60 ships: $out"
  for args in "--fleets 0 --ships 3" "--fleets x --ships 3" "--fleets 2" "--fleets 2 --ships -1" "--fleets 2 --extra 3"; do
    # shellcheck disable=SC2086
    "$vtdb" campaign "$d/badf" --races 2 --systems 3 --seed 1 $args >/dev/null 2>&1 && fail "campaign accepted $args"
    [ -e "$d/badf/Veltrane.mdb" ] && fail "campaign with $args left a database"
  done
}

# A campaign killed part way.
part_kill() {
  # campaign all or nothing: a run killed part way leaves no folder, and its half-made database is
  # not called complete.
  # The check that watches for the game reads the file, and empties its log, while the run makes
  # it: the run goes on all the same.
  "$vtdb" campaign "$d/k" --races 6 --systems 3000 --seed 2 >/dev/null 2>"$d/k.err" &
  pid=$!
  for _ in $(seq 1 3000); do
    partial=$(ls -d "$d"/.k.partial-*/Veltrane.mdb 2>/dev/null | head -1)
    [ -n "$partial" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  # Kill it once its game is begun (the rules tables are filled first, and a busy machine may take
  # longer than a fixed pause).
  for _ in $(seq 1 3000); do
    [ -n "$partial" ] && "$vtdb" check "$partial" 2>&1 | grep -q "unfinished game" && break
    partial=$(ls -d "$d"/.k.partial-*/Veltrane.mdb 2>/dev/null | head -1)
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rc=$?
  # Killed (128 + 9), or ended well before the kill (which the checks below fail).
  [ $rc -eq 137 ] || [ $rc -eq 0 ] || fail "the campaign to be killed failed by itself (status $rc): $(cat "$d/k.err")"
  [ -e "$d/k" ] && fail "a killed campaign left its folder"
  partial=$(ls -d "$d"/.k.partial-*/Veltrane.mdb 2>/dev/null | head -1)
  [ -n "$partial" ] || fail "the killed campaign's work folder was not found"
  out=$("$vtdb" check "$partial" 2>&1) && fail "check called a half-made campaign complete: $out"
  echo "$out" | grep -q "unfinished game" || fail "check did not name the unfinished game: $out"
  # The next command naming that folder (a kill leaves the run no time) removes what the killed run
  # left, even one that then finds no game there; another folder's stays.
  mkdir -m 700 "$d/.k.partial-999999999" && : > "$d/.k.partial-999999999/notes.txt"
  "$vtdb" month "$d/k" >/dev/null 2>&1 && fail "a month in a folder that is not there"
  [ -e "$partial" ] && fail "the killed campaign's work folder was left after the next command naming its folder"
  "$vtdb" campaign "$d/k" --races 1 --systems 2 --seed 1 >/dev/null 2>&1 || fail "campaign after a killed one"
  [ -e "$d/.k.partial-999999999/notes.txt" ] || fail "a folder holding files no run writes was removed"
}

# Help, wrong uses, races and results, restore, hostile paths, damaged files and linked folders,
# on the small campaign as create makes it.
part_commands() {
  if [ ! -e "$d/c" ]; then
    "$vtdb" campaign "$d/c" --races 3 --systems 50 --seed 11 >/dev/null 2>&1 || fail "campaign"
    echo "not a database" > "$d/junk.mdb"
  fi
  # Help: every command is described with its options, output and exit status, by both forms.
  out=$("$vtdb" help) || fail "vtdb help"
  for c in create check campaign dump month restore results races; do
    echo "$out" | grep -q "vtdb $c" || fail "vtdb help does not list $c"
    a=$("$vtdb" help "$c") || fail "vtdb help $c"
    b=$("$vtdb" "$c" --help) || fail "vtdb $c --help"
    [ "$a" = "$b" ] || fail "vtdb help $c and vtdb $c --help differ"
    echo "$a" | grep -q "^usage: vtdb $c" || fail "vtdb help $c gives no usage: $a"
    echo "$a" | grep -q "Exit status" || fail "vtdb help $c says no exit status"
    echo "$a" | grep -q "Space Master" || fail "vtdb help $c does not say it acts as the Space Master"
  done
  "$vtdb" help campaign | grep -q -- "--months M" || fail "campaign's options are not described"
  "$vtdb" --version | grep -Eq '^vtdb \(Veltrane Assistant\) [0-9]+\.[0-9]+\.[0-9]+$' || fail "vtdb --version: $("$vtdb" --version)"
  # A wrong option is named, with the command's usage, exit status 2.
  out=$("$vtdb" month "$d/c" --sed 3 2>&1); rc=$?
  [ $rc -eq 2 ] || fail "a wrong option ended $rc"
  echo "$out" | grep -q "unknown option --sed" || fail "the wrong option is not named: $out"
  echo "$out" | grep -q "usage: vtdb month DIR \[--seed S\]" || fail "no usage of the command: $out"
  out=$("$vtdb" restore "$d/c" 2>&1) && fail "restore without --list or --turn"
  echo "$out" | grep -q "usage: vtdb restore" || fail "restore's usage missing: $out"
  out=$("$vtdb" frobnicate "$d/c" 2>&1) && fail "an unknown command succeeded"
  echo "$out" | grep -q "no command frobnicate" || fail "the unknown command is not named: $out"
  # races lists ids and names; results --race takes either, in any case.
  out=$("$vtdb" races "$d/c") || fail "vtdb races: $out"
  [ "$(echo "$out" | wc -l)" -eq 3 ] || fail "vtdb races lists $(echo "$out" | wc -l) races, not 3: $out"
  id=$(echo "$out" | awk '$2 == "Race" && $3 == "2" { print $1 }')
  [ -n "$id" ] || fail "no Race 2 in: $out"
  byname=$("$vtdb" results "$d/c" --race "race 2" 2>&1) || fail "results by name: $byname"
  echo "$byname" | grep -q "race$id-Race 2.pdf" || fail "results by name wrote: $byname"
  byid=$("$vtdb" results "$d/c" --race "$id" 2>&1) || fail "results by id: $byid"
  [ "$(echo "$byid" | grep -c '\.pdf$')" -eq 1 ] || fail "results by id wrote: $byid"
  out=$("$vtdb" results "$d/c" --race "Nobody" 2>&1) && fail "results for no such race succeeded"
  echo "$out" | grep -q "vtdb races" || fail "the refusal does not say where the races are listed: $out"
  "$vtdb" races "$d/none" >/dev/null 2>&1 && fail "races of a folder without a game succeeded"
  [ "$(echo "$byid" | grep -c '^1 result of turn ')" -eq 1 ] || fail "one result is not said so: $byid"
  # A value out of its range is a wrong use like a wrong option: named, the command's usage, status 2.
  while IFS='|' read -r cmd args; do
    # shellcheck disable=SC2086
    out=$("$vtdb" $cmd "$d/c" $args 2>&1); rc=$?
    [ $rc -eq 2 ] || fail "$cmd $args ended $rc: $out"
    echo "$out" | grep -q "^usage: vtdb $cmd " || fail "$cmd $args gives no usage: $out"
  done <<'CASES'
campaign|--races 0 --systems 3 --seed 1
campaign|--races 2 --systems 3 --seed 1 --months 1001
campaign|--races 2 --systems 3 --seed 1 --fleets 0 --ships 3
month|--seed -1
restore|--turn 40000
results|--turn x
CASES
  # One month, one kept copy: said in the singular.
  out=$("$vtdb" campaign "$d/one" --races 1 --systems 2 --seed 5 --months 1 2>&1) || fail "a campaign of one month: $out"
  echo "$out" | grep -q "1 race, 2 systems, " || fail "one race is not said so: $out"
  echo "$out" | grep -q "^1 month ended$" || fail "one month is not said so: $out"
  out=$("$vtdb" restore "$d/one" --list 2>&1) || fail "restore --list: $out"
  echo "$out" | grep -q "^1 copy kept$" || fail "one kept copy is not said so: $out"
  # A restore names the copy it took; with two copies of the turn kept, it says so.
  out=$("$vtdb" restore "$d/one" --turn 0 2>&1) || fail "restore --turn 0: $out"
  echo "$out" | grep -q "^restored turn 0 from [^ ]*-turn0-[^ ]* (taken [0-9-]* [0-9:]*); the game as it stood (turn 1) is kept as " ||
    fail "the restored copy is not named: $out"
  "$vtdb" month "$d/one" --seed 5 >/dev/null 2>&1 || fail "a month after a restore"
  out=$("$vtdb" restore "$d/one" --turn 0 2>&1) || fail "restore --turn 0 again: $out"
  echo "$out" | grep -q "^restored turn 0 from [^ ]* (taken [0-9-]* [0-9:]*; 2 copies of turn 0 are kept, --list lists them)" ||
    fail "two copies of the turn are not said: $out"
  # Every command (as vtdb help lists them) on paths it cannot use: a name of 300 characters, a path
  # through a file and (not as root, who passes every right) a folder without rights. Each is said,
  # naming the path, with exit status 1; none aborts.
  long="$d/$(printf 'x%.0s' $(seq 300))"
  : > "$d/plain"
  hostile=("$long" "$d/plain/game" "$d/plain/game/Veltrane.mdb")
  # Root passes every right: the folder without rights is tried as nobody where setpriv can.
  as=()
  nobody_vtdb=$vtdb
  [ "$(id -u)" -eq 0 ] && { . "$(dirname "$0")/as_nobody.sh"; as_nobody "$vtdb" "$d"; }
  if [ "$(id -u)" -ne 0 ] || [ ${#as[@]} -gt 0 ]; then
    mkdir -p "$d/shut/game" && chmod 000 "$d/shut"
    hostile+=("$d/shut/game")
  fi
  commands=$("$vtdb" help | sed -n 's/^  vtdb \([a-z]*\) .*/\1/p' | grep -vx help)
  [ "$(echo "$commands" | wc -l)" -ge 8 ] || fail "vtdb help lists too few commands: $commands"
  for c in $commands; do
    # The command's first form with what it requires: placeholders become 2.
    form=$("$vtdb" help "$c" | sed -n '1s/^usage: vtdb //p' | sed 's/ |.*//; s/ \[.*//')
    for p in "${hostile[@]}"; do
      # shellcheck disable=SC2046
      args=$(echo "$form" | sed "s/^$c //; s/\bDIR\b//; s/\bFILE\b//; s/\b[A-Z][A-Z]*\b/2/g")
      # shellcheck disable=SC2086
      with=("$vtdb")
      [ "$p" = "$d/shut/game" ] && with=("${as[@]}" "$nobody_vtdb")
      out=$("${with[@]}" "$c" "$p" $args 2>&1); rc=$?
      [ $rc -eq 1 ] || fail "vtdb $c on ${p:0:60}... ended $rc: ${out:0:300}"
      echo "$out" | grep -q "^vtdb: " || fail "vtdb $c on ${p:0:60}... said no reason: ${out:0:300}"
      echo "$out" | grep -qi "terminate\|aborted\|filesystem error" && fail "vtdb $c on ${p:0:60}... aborted: ${out:0:300}"
      echo "$out" | grep -qF "${p:0:40}" || fail "vtdb $c on ${p:0:60}... does not name the path: ${out:0:300}"
    done
  done
  [ -d "$d/shut" ] && chmod 700 "$d/shut"
  # dump and check of an empty file, a database of another kind, a damaged game or a folder:
  # refused with the reason (the damaged game's failing page named).
  : > "$d/empty.mdb"
  cp "$d/c/Veltrane.mdb" "$d/c/flipped.mdb"
  flip_byte "$d/c/flipped.mdb" $((4096 * 40 + 300))
  for f in "$d/empty.mdb:is empty" "$d/c/Report.mdb:not a game database: it is a plain database file, not encrypted with the database password (as the report database, Report.mdb, is)" "$d/junk.mdb:not a game database" "$d/c/flipped.mdb:damaged.*[Pp]age 41" \
           "$d/c:is a folder"; do
    for c in dump check; do
      out=$("$vtdb" $c "${f%%:*}" 2>&1); rc=$?
      [ $rc -eq 1 ] || fail "vtdb $c of ${f%%:*} ended $rc: ${out:0:300}"
      echo "$out" | tr '\n' ' ' | grep -q "${f#*:}" || fail "vtdb $c of ${f%%:*} gives no reason: ${out:0:300}"
    done
  done
  rm "$d/c/flipped.mdb"
  # The program's own folders are real folders: a Months or a Results that is a link is refused,
  # naming it, and nothing lands in (nor changes the mode of) the folder it points to.
  mkdir -m 755 "$d/elsewhere"
  for sub in Months Results; do
    rm -rf "${d:?}/c/$sub"
    ln -s "$d/elsewhere" "$d/c/$sub"
    if [ $sub = Months ]; then run=month; else run=results; fi
    out=$("$vtdb" $run "$d/c" 2>&1); rc=$?
    [ $rc -eq 1 ] || fail "a $sub that is a link ended $rc: ${out:0:300}"
    echo "$out" | grep -q "'$d/c/$sub' is a symbolic link" || fail "the linked $sub is not named: ${out:0:300}"
    [ -z "$(ls -A "$d/elsewhere")" ] || fail "files landed through the linked $sub: $(ls -A "$d/elsewhere")"
    [ "$(mode "$d/elsewhere")" = 755 ] || fail "the folder a linked $sub points to became $(mode "$d/elsewhere")"
    if [ $sub = Months ]; then
      out=$("$vtdb" restore "$d/c" --list 2>&1) && fail "a linked Months was listed: ${out:0:300}"
      echo "$out" | grep -q "is a symbolic link" || fail "the listing does not name the linked Months: ${out:0:300}"
    fi
    rm "$d/c/$sub"
  done
  # No results from a damaged game: refused with the page that fails, exit 1, no file written.
  cp -r "$d/c" "$d/cd"
  rm -rf "$d/cd/Results"
  pages=$(( $(stat -c %s "$d/cd/Veltrane.mdb") / 4096 ))
  flip_byte "$d/cd/Veltrane.mdb" $(( pages / 2 * 4096 + 700 ))
  out=$("$vtdb" results "$d/cd" 2>&1); rc=$?
  [ $rc -eq 1 ] || fail "results of a damaged game ended $rc: ${out:0:300}"
  echo "$out" | grep -q "page $(( pages / 2 + 1 )) of $pages fails its check" || fail "results of a damaged game name no page: ${out:0:300}"
  [ -z "$(ls -A "$d/cd/Results" 2>/dev/null)" ] || fail "results of a damaged game were written: $(ls "$d/cd/Results")"
  # A folder whose path is longer than the database library opens is refused at create and campaign,
  # saying so (not as rights, nor as an error to report).
  deep="$d"
  while [ ${#deep} -lt 460 ]; do deep="$deep/$(printf 'y%.0s' $(seq 40))"; done
  mkdir -p "$deep"
  for args in "create $deep" "campaign $deep --races 2 --systems 10 --seed 1"; do
    # shellcheck disable=SC2086
    out=$("$vtdb" $args 2>&1) && fail "vtdb ${args%% *} in a folder of ${#deep} characters"
    echo "$out" | grep -q "its path is too long for the database library (${#deep} characters, at most [0-9]*)" ||
      fail "vtdb ${args%% *} in a folder too long: ${out:0:300}"
    echo "$out" | grep -qi "rights\|report this" && fail "vtdb ${args%% *} in a folder too long names the wrong cause: ${out:0:300}"
  done
  [ -z "$(ls -A "$deep")" ] || fail "a folder too long was written: $(ls "$deep")"
}

# What each command loads.
part_loads() {
  # Only the results lay text out in fonts. Every other command runs without Qt Gui and what it
  # brings (fonts, GL, image libraries), read from the loader's own list of what the process loads
  # (what it was linked with and what it opened later); results hands over to vtdb-results, which
  # loads it, so the list is seen to name it.
  loads() {
    rm -f "$d"/ld.*
    LD_DEBUG=files LD_DEBUG_OUTPUT="$d/ld" "$vtdb" "$@" >/dev/null 2>&1 || fail "vtdb $*"
    cat "$d"/ld.*
  }
  "$vtdb" campaign "$d/g" --races 2 --systems 6 --seed 3 --fleets 2 --ships 4 --months 1 >/dev/null 2>&1 || fail "campaign to load from"
  for args in "create $d/gc" "campaign $d/gm --races 2 --systems 6 --seed 3 --months 1" "check $d/g/Veltrane.mdb" \
              "dump $d/g/Veltrane.mdb" "month $d/g --seed 4" "restore $d/g --list" "races $d/g" "--version"; do
    # shellcheck disable=SC2086
    out=$(loads $args)
    echo "$out" | grep -q "file=libQt6Core" || fail "vtdb ${args%% *}: the loader's list is not read: ${out:0:300}"
    echo "$out" | grep -q "file=libQt6Gui" && fail "vtdb ${args%% *} loads Qt Gui"
  done
  [ -z "$(readelf -d "$vtdb" | grep 'NEEDED.*libQt6Gui')" ] || fail "vtdb is linked with Qt Gui"
  out=$(loads results "$d/g")
  echo "$out" | grep -q "file=libQt6Gui" || fail "vtdb results does not load Qt Gui: the check above sees nothing"
  ls "$d/g/Results/"*.pdf >/dev/null 2>&1 || fail "vtdb results wrote no PDF"
}

case "$part" in
  all) part_create; part_kill; part_commands; part_loads ;;
  *) "part_$part" ;;
esac
echo "vtdb: 1 passed, 0 failed"
