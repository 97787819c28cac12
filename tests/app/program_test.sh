#!/usr/bin/env bash
# The bistro program end to end: options, summary, scripts, broken assets, exit codes.
# Usage: program_test.sh BISTRO_BINARY SOURCE_DIR
set -u
bistro=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
for key in gameSeconds wallSeconds frames state; do
  grep -q "\"$key\"" "$work/s.json" 2>/dev/null || { echo "FAIL summary lacks $key"; fail=1; }
done

check "bad option" 2 "$bistro" --headless --no-such-option
check "reset without --yes" 2 "$bistro" --headless --reset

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

# The built-in player: its view on the progress line, the game's keys in the
# summary, and the same seed playing the same game twice.
for run in 1 2; do
  check "bot run $run" 0 "$bistro" --headless --bot --seed 5 --seconds 65 --data-dir "$work/b$run" --summary-json "$work/b$run.json"
done
grep -q '^\[01:00\] .*, bot: served [0-9]*, coins [0-9]*, ' "$work/out.txt" || { echo "FAIL no bot view on the progress line"; fail=1; }
for key in levelNumber coins gems stars customersServed customersLeftUnserved coinsEarned tablesOpen itemsOnPiles; do
  grep -q "\"$key\"" "$work/b1.json" 2>/dev/null || { echo "FAIL summary state lacks $key"; fail=1; }
done
if ! diff <(grep -v wallSeconds "$work/b1.json") <(grep -v wallSeconds "$work/b2.json") >/dev/null; then
  echo "FAIL the same seed gave two different bot summaries"
  fail=1
fi

exit $fail
