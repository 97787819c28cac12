#!/usr/bin/env bash
# Screenshots: the frames before the captured one run undrawn, and the picture matches the
# one a run that draws every frame takes; --headless --screenshot is refused.
# Usage: program_screenshot_test.sh BISTRO_BINARY SOURCE_DIR   (SDL_VIDEODRIVER=offscreen)
set -u
bistro=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

"$bistro" --headless --screenshot "$work/h.png" --frames 5 --data-dir "$work/h" >"$work/h.out" 2>&1
got=$?
[ "$got" = 2 ] || { echo "FAIL --headless --screenshot: exit $got, expected 2"; fail=1; }
grep -q -- '--screenshot draws the game and --headless draws nothing' "$work/h.out" ||
  { echo "FAIL --headless --screenshot does not say why"; fail=1; }
[ ! -e "$work/h" ] && [ ! -e "$work/h.png" ] || { echo "FAIL the refused run touched the disk"; fail=1; }

# Frame 45 is the restaurant with the cook on the move: drawn last 12 frames, and drawn all 45.
shot() {  # shot NAME DRAWN
  "$bistro" --bot --seed 2 --frames 45 --drawn-frames "$2" --screenshot "$work/$1.png" --data-dir "$work/$1" \
    >"$work/$1.out" 2>&1 || { echo "FAIL screenshot $1: exit $?"; sed 's/^/  | /' "$work/$1.out"; fail=1; }
  grep -q "screenshot of frame 45 after drawing $2 frames" "$work/$1.out" ||
    { echo "FAIL screenshot $1 did not draw $2 frames"; fail=1; }
}
shot fast 12
shot full 45
diff=$(python3 "$src/tests/app/png_diff.py" "$work/fast.png" "$work/full.png")
pixels=$(echo "$diff" | sed -n 's/.*differing pixels \([0-9]*\),.*/\1/p')
# Software GL may round a few edge pixels differently; the picture is the same.
if [ -z "$pixels" ] || [ "$pixels" -gt 500 ]; then
  echo "FAIL the fast screenshot differs from the fully drawn one: $diff"
  fail=1
else
  echo "ok   the fast screenshot matches the fully drawn one ($diff)"
fi
exit $fail
