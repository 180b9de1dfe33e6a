#!/usr/bin/env bash
# A new player's first-run screen in a real X window, driven by real X input:
# xdotool clicks the name field, types the name (with a slip put right by
# Backspace), Tab to the age, types it and Enter, clicks a picture and
# CONTINUE. The game's own script (x_first_run.txt) checks what was stored.
#   x_first_run.sh GAME SCRIPT WORKDIR
# Exits 77 (skipped) when Xvfb or xdotool is missing or no X server starts.
set -uo pipefail
game=$1 script=$2 work=$3
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done
rm -rf "$work" && mkdir -p "$work"

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
game_pid=
cleanup() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
if [[ ! -s $work/display ]]; then
  echo "skipped: no X server could be started: $(cat "$work/xvfb.log")"
  exit 77
fi
export DISPLAY=":$(head -n1 "$work/display")"
unset SDL_VIDEODRIVER

"$game" --profile "$work/profile" --script "$script" >"$work/game.log" 2>&1 &
game_pid=$!

# The place of a control, once the game has printed it.
place() {
  for _ in $(seq 300); do
    local line
    line=$(grep -m1 "^place .*/$1 " "$work/game.log") && { awk '{print $(NF-1), $NF}' <<<"$line"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "no place printed for $1" >&2
  cat "$work/game.log" >&2
  return 1
}
name_at=$(place name_field) || exit 1
picture_at=$(place picture_2) || exit 1
continue_at=$(place continue_btn) || exit 1
window=$(xdotool search --sync --onlyvisible --pid "$game_pid" | head -n1)
[[ -n $window ]] || { echo "the game's window was not found"; exit 1; }

click() {
  xdotool mousemove --window "$window" $1 sleep 0.2 click 1 sleep 0.3
}
click "$name_at"
xdotool type --delay 60 "Ada Lovz"
xdotool key --delay 60 BackSpace
xdotool type --delay 60 "elace"
xdotool key --delay 60 Tab
xdotool type --delay 60 "36"
xdotool key --delay 60 Return
sleep 0.3
click "$picture_at"
click "$continue_at"

wait "$game_pid"
status=$?
game_pid=
cat "$work/game.log"
exit $status
