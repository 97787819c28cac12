#!/usr/bin/env bash
# SIGTERM and SIGINT stop every kind of run as a quit does: the summary is written, the
# progress is saved, and the exit code is 128 + the signal.
# Usage: program_stop_test.sh BISTRO_BINARY   (SDL_VIDEODRIVER=offscreen for the window runs)
set -u
bistro=$1
work=$(mktemp -d)
child=
trap '[ -n "$child" ] && kill -KILL "$child" 2>/dev/null; rm -rf "$work"' EXIT
fail=0
printf 'seconds 31536000\n' >"$work/long.script"
printf 'pref set stopTestMark int 7\nframes 30\nseconds 31536000\n' >"$work/mark.script"
coins='pref expect InitialCoions_0 == 1'

# stop_case NAME SIGNAL WAIT_FOR SAVED OPTION...: starts the program on a fresh folder, waits
# until its output holds WAIT_FOR, sends SIGNAL, checks how it ended and that the next start
# finds the saved value SAVED (a "pref expect" line).
stop_case() {
  local name=$1 signal=$2 ready=$3 saved=$4
  shift 4
  local d="$work/$name"
  rm -rf "$d"
  "$bistro" --data-dir "$d" --summary-json "$d.json" --seed 3 "$@" >"$d.out" 2>&1 &
  child=$!
  for _ in $(seq 1200); do
    grep -q -- "$ready" "$d.out" 2>/dev/null && break
    sleep 0.05
  done
  kill "-$signal" "$child"
  local got=0
  for _ in $(seq 200); do kill -0 "$child" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$child" 2>/dev/null; then
    echo "FAIL $name: still running 10 s after SIG$signal"
    kill -KILL "$child"
    fail=1
  fi
  wait "$child"
  got=$?
  child=
  local want=$((128 + $(kill -l "$signal")))
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: exit $got, expected $want"
    tail -5 "$d.out" | sed 's/^/  | /'
    fail=1
    return
  fi
  grep -q "stopped by signal" "$d.out" || { echo "FAIL $name: no stop message"; fail=1; }
  grep -q '"state"' "$d.json" 2>/dev/null || { echo "FAIL $name: no summary"; fail=1; }
  printf '%s\n' "$saved" >"$work/check.script"
  "$bistro" --headless --scene DemoScene --data-dir "$d" --script "$work/check.script" >"$d.check" 2>&1 ||
    { echo "FAIL $name: the progress was not saved"; sed 's/^/  | /' "$d.check"; fail=1; return; }
  echo "ok   $name"
}

# The bot has picked up the starting coins by the first game minute.
stop_case "headless bot, SIGTERM" TERM '^\[01:00\]' "$coins" --headless --bot --seconds 31536000
stop_case "headless bot, SIGINT" INT '^\[01:00\]' "$coins" --headless --bot --seconds 31536000
stop_case "script, SIGTERM" TERM '^\[01:00\]' "$coins" --headless --bot --script "$work/long.script"
stop_case "window script, SIGTERM" TERM 'LOADING MAIN SCENE' 'pref expect stopTestMark == 7' --script "$work/mark.script"
# The frames before a screenshot run undrawn, fast, and the stop still reaches them.
stop_case "screenshot, SIGTERM" TERM '^\[01:00\]' "$coins" --bot --frames 2000000000 --screenshot "$work/never.png"
[ ! -e "$work/never.png" ] || { echo "FAIL a stopped screenshot run wrote a picture"; fail=1; }
exit $fail
