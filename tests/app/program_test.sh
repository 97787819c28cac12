#!/usr/bin/env bash
# The bistro program end to end: options, summary, scripts, broken assets, exit codes, the data folder lock.
# Usage: program_test.sh BISTRO_BINARY SOURCE_DIR
set -u
bistro=$1
src=$2
work=$(mktemp -d)
holder=
trap '[ -n "$holder" ] && kill -KILL "$holder" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
check() {  # check NAME EXPECTED_CODE COMMAND...
  local name=$1 want=$2
  shift 2
  "$@" >"$work/out.txt" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: exit $got, expected $want"
    sed 's/^/  | /' "$work/out.txt" | tail -20
    fail=1
  else
    echo "ok   $name"
  fi
}

check "headless run with a summary" 0 "$bistro" --headless --seconds 70 --data-dir "$work/d" --summary-json "$work/s.json"
grep -q '^\[01:00\] ' "$work/out.txt" || { echo "FAIL no progress line at one game minute"; fail=1; }
for key in gameSeconds wallSeconds frames slowestMinuteSpeed state; do
  grep -q "\"$key\"" "$work/s.json" 2>/dev/null || { echo "FAIL summary lacks $key"; fail=1; }
done
# One whole game minute was played: its speed is a figure, not the "no minute yet" zero.
grep -q '"slowestMinuteSpeed": [1-9]' "$work/s.json" || { echo "FAIL no slowest minute's speed in the summary"; fail=1; }
grep -q '^\[01:00\] .*x real time this minute' "$work/out.txt" || { echo "FAIL the minute's speed is not in its line"; fail=1; }

check "bad option" 2 "$bistro" --headless --no-such-option
check "reset without --yes" 2 "$bistro" --headless --reset
# Durations and level numbers out of range are refused with their bounds, before anything runs.
for seconds in nan 1e9 1e30 2e8; do
  check "--seconds $seconds" 2 "$bistro" --headless --seconds "$seconds" --data-dir "$work/n"
  grep -q "^--seconds: a duration from 0 to 31536000 seconds (a year of game time), not $seconds$" "$work/out.txt" ||
    { echo "FAIL --seconds $seconds is refused with the bound"; fail=1; }
done
check "--level past the last" 2 "$bistro" --headless --level 2147483647 --data-dir "$work/n"
grep -q '^--level: a level number from 0 to 9999, not 2147483647$' "$work/out.txt" ||
  { echo "FAIL --level 2147483647 is refused with the bound"; fail=1; }
[ ! -e "$work/n" ] || { echo "FAIL a refused option left a saved state"; fail=1; }

mkdir -p "$work/broken/scenes"
printf '{"objects": [{"name": "Level", "components": [{"type": "NoSuchThing"}]}]}' >"$work/broken/scenes/DemoScene.json"
check "broken asset" 2 "$bistro" --headless --scene DemoScene --assets "$work/broken" --data-dir "$work/d"
grep -q 'DemoScene.json: Level: unknown component type "NoSuchThing"' "$work/out.txt" ||
  { echo "FAIL the broken asset message names file, object and field"; fail=1; }

# The data files and the walking mesh are assets too: broken, they stop the program with their message.
broken_case() {  # broken_case NAME FILE TEXT MESSAGE [OPTION...]
  rm -rf "$work/b"
  mkdir -p "$(dirname "$work/b/$2")"
  printf '%s' "$3" >"$work/b/$2"
  check "$1" 2 "$bistro" --headless --seconds 2 --assets "$work/b" --data-dir "$work/bd" "${@:5}"
  grep -qF -- "$4" "$work/out.txt" || { echo "FAIL $1: no \"$4\" in the message"; fail=1; }
}
broken_case "broken physics settings" data/physics.json '{"gravity": "down"}' 'physics.json: gravity: "down" is not a gravity vector'
broken_case "physics settings not JSON" data/physics.json '{"layers": ' 'physics.json: not valid JSON'
broken_case "broken sprites file" sprites.json '{"sprites": {"coin": {"shape": "blob"}}}' 'sprite "coin": "shape" should be one of'
broken_case "a level nobody can walk on" scenes/DemoScene.json \
  '{"objects": [{"name": "Level", "children": [{"name": "Roof", "components": [{"type": "BoxCollider"}]}]}]}' \
  'level DemoScene: nothing to walk on' --scene DemoScene
deep=$(printf '{"name":"A","children":[%.0s' $(seq 20000))$(printf ']}%.0s' $(seq 20000))
broken_case "a level nested too deeply" Levels/Level1.json "$deep" 'Level1.json: A/A/A'

# A saved value set by one run is there in the next; --reset --yes wipes it.
printf 'pref set CoinCount int 42\nframes 1\n' >"$work/set.script"
printf 'pref get CoinCount\n' >"$work/get.script"
check "script sets a saved value" 0 "$bistro" --headless --scene DemoScene --data-dir "$work/p" --script "$work/set.script"
check "the value survives a restart" 0 "$bistro" --headless --scene DemoScene --data-dir "$work/p" --script "$work/get.script"
grep -q '^CoinCount = 42$' "$work/out.txt" || { echo "FAIL CoinCount did not survive the restart"; fail=1; }
check "reset wipes it" 0 "$bistro" --headless --scene DemoScene --data-dir "$work/p" --reset --yes --script "$work/get.script"
grep -q '^CoinCount = (none)$' "$work/out.txt" || { echo "FAIL --reset --yes kept CoinCount"; fail=1; }

# An empty --data-dir is refused, not taken for the default folder.
check "empty --data-dir" 2 "$bistro" --headless --frames 1 --data-dir ""
grep -q -- '--data-dir needs a folder' "$work/out.txt" || { echo "FAIL the empty --data-dir is not named"; fail=1; }
check "empty --data-dir=" 2 "$bistro" --data-dir= --headless --frames 1
[ -e "$work/--headless" ] || [ -e ./--headless ] && { echo "FAIL --data-dir= took the next option for its folder"; fail=1; }

# One program per data folder. A second program on a folder in use exits 3 and changes
# nothing in it, not even with --reset --yes; the lock is free again once its holder is
# killed (and, the first step shows, once a program has ended).
snapshot() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }
check "a save for the lock checks" 0 "$bistro" --headless --scene DemoScene --data-dir "$work/l" --script "$work/set.script"
"$bistro" --headless --scene DemoScene --seconds 100000 --data-dir "$work/l" >"$work/holder.txt" 2>&1 &
holder=$!
for _ in $(seq 600); do  # the holder writes its process id once it has the lock
  [ "$(cat "$work/l/bistro.lock" 2>/dev/null)" = "$holder" ] && break
  sleep 0.05
done
kill -STOP "$holder"  # keeps the lock, writes nothing
before=$(snapshot "$work/l")
check "a second program on a folder in use" 3 "$bistro" --headless --scene DemoScene --data-dir "$work/l" --reset --yes --script "$work/get.script"
grep -q "the data folder $work/l is in use by another copy of the game (process $holder)" "$work/out.txt" ||
  { echo "FAIL the refusal does not name the folder and its holder"; fail=1; }
[ "$(snapshot "$work/l")" = "$before" ] || { echo "FAIL the refused program changed the folder"; fail=1; }
{ kill -KILL "$holder"; wait "$holder"; } 2>/dev/null
holder=
check "the lock is free once its holder is killed" 0 "$bistro" --headless --scene DemoScene --data-dir "$work/l" --script "$work/get.script"
grep -q '^CoinCount = 42$' "$work/out.txt" || { echo "FAIL the save did not survive the refused program"; fail=1; }
ls "$work/l" | grep -q corrupt- && { echo "FAIL a file was moved aside: $(ls "$work/l")"; fail=1; }

check "demo scene script" 0 "$bistro" --headless --scene DemoScene --data-dir "$work/e" --script "$src/tests/scenarios/demo_scene.script"
grep -q ' passed, 0 failed$' "$work/out.txt" || { echo "FAIL demo scene script tally"; fail=1; }

# The game's saved settings and wallets survive a restart of the program.
check "saved settings, first run" 0 "$bistro" --headless --data-dir "$work/s" --config "$work/none.json" --script "$src/tests/scenarios/saved_settings_first_run.script"
check "saved settings, second run" 0 "$bistro" --headless --data-dir "$work/s" --config "$work/none.json" --script "$src/tests/scenarios/saved_settings_second_run.script"

printf 'frames 2\nexpect Cook GameObject.name == Waiter\n' >"$work/bad.script"
check "a failed expect exits 1" 1 "$bistro" --headless --scene DemoScene --data-dir "$work/e" --script "$work/bad.script"
printf 'frames 2\nwalk 3\n' >"$work/worse.script"
check "an unknown command exits 2" 2 "$bistro" --headless --scene DemoScene --data-dir "$work/e" --script "$work/worse.script"
grep -q 'worse.script:2: unknown command "walk"' "$work/out.txt" || { echo "FAIL the line number is named"; fail=1; }
printf 'frames 1\nexpect Cook Transform.position.99999999999 == 1\n' >"$work/far.script"
check "a field index past any value fails the expect" 1 "$bistro" --headless --scene DemoScene --data-dir "$work/e" --script "$work/far.script"
printf 'frames 1\nseconds 1e30\n' >"$work/long.script"
check "a run longer than a year exits 2" 2 "$bistro" --headless --scene DemoScene --data-dir "$work/e" --script "$work/long.script"
grep -q 'long.script:2: seconds: not a duration from 0 to 31536000 seconds' "$work/out.txt" ||
  { echo "FAIL the long run is refused with its line and bound"; fail=1; }

# A saved level number past the last one is brought back: the town's board does not overflow.
printf 'pref set levelNumber int 2147483647\n' >"$work/far_level.script"
check "a far level number is saved" 0 "$bistro" --headless --scene DemoScene --data-dir "$work/l" --script "$work/far_level.script"
printf 'seconds 1\nexpect Canvas/PlayButton/Label Text.text == "第10000关"\npref expect levelNumber == 9999\n' >"$work/board.script"
check "the board names the last level" 0 "$bistro" --headless --scene TownScene --data-dir "$work/l" --script "$work/board.script"
[ "$(grep -c 'saved level number 2147483647 is outside 0..9999' "$work/out.txt")" = 1 ] ||
  { echo "FAIL one warning for the far level number"; fail=1; }

# The built-in player: its view on the progress line, the game's keys in the
# summary, and the same seed playing the same game twice.
for run in 1 2; do
  check "bot run $run" 0 "$bistro" --headless --bot --seed 5 --seconds 65 --data-dir "$work/b$run" --summary-json "$work/b$run.json"
done
grep -q '^\[01:00\] .*, bot: served [0-9]*, coins [0-9]*, ' "$work/out.txt" || { echo "FAIL no bot view on the progress line"; fail=1; }
for key in levelNumber coins gems stars customersServed customersLeftUnserved coinsEarned tablesOpen itemsOnPiles; do
  grep -q "\"$key\"" "$work/b1.json" 2>/dev/null || { echo "FAIL summary state lacks $key"; fail=1; }
done
if ! diff <(grep -Ev "wallSeconds|slowestMinuteSpeed" "$work/b1.json") <(grep -Ev "wallSeconds|slowestMinuteSpeed" "$work/b2.json") >/dev/null; then
  echo "FAIL the same seed gave two different bot summaries"
  fail=1
fi

exit $fail
