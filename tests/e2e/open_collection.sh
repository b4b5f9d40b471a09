#!/usr/bin/env bash
# End to end: the real viewer in an X server. File, Open, the path typed into the dialog and
# Enter; the first board must show navy where its live cell is and cream where a dead one is;
# File, Exit must end the program and leave the scratch folder empty.
# Usage: bash open_collection.sh <path of gridscribe>
set -euo pipefail

viewer=$(realpath "$1")
scratch="$(dirname "$viewer")/temp"
[ -d "$scratch" ] || { echo "no scratch folder at $scratch" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
viewer_pid=""
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; [ -f "$work/shot.png" ] && cp "$work/shot.png" "${TMPDIR:-/tmp}/gridscribe-e2e-failure.png" && echo "screenshot kept in ${TMPDIR:-/tmp}/gridscribe-e2e-failure.png" >&2; exit 1; }

# Retries a command every 0.2 s until it succeeds or `seconds` pass.
wait_for() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

# An X server on the first free display.
for display in $(seq 90 190); do
  [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ] && continue
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$display"
  if wait_for 10 xdotool getdisplaygeometry; then break; fi
  kill "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "no X server could be started"

# A collection: one line of prose over a glider. With the window's design sizes the glider's
# board is 49 x 35 pixels at Left 295 - 24 = 271 and Top 3 + 14 + 2 = 19 in the scroll box; its
# cell (2, 1) is live, cell (1, 1) dead, and cell interiors start one pixel past 7 * column.
printf 'A glider, drawn in RLE.\r\nbo$2bo$3o!\r\n' >"$work/glider collection.txt"
live_x=$((271 + 2 * 7 + 3)); dead_x=$((271 + 1 * 7 + 3)); cell_y=$((19 + 1 * 7 + 3))

# Under LeakSanitizer: the system's D-Bus library keeps a buffer to the end, which is not ours.
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp" "$viewer" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
# The first visible window of that name; a search can fail with BadWindow while Qt maps and
# unmaps its helper windows, so it is simply asked again.
find_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
window_shown() { [ -n "$(find_window "$1")" ]; }
wait_for 15 window_shown '^Gridscribe$' || fail "no main window"
window=$(find_window '^Gridscribe$')

shot() { import -window root "$work/shot.png"; }
pixel() { convert "$work/shot.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$1+$2" info:; }

# Chooses the n-th command of the File menu with the keyboard once the menu is open.
file_command() {
  xdotool mousemove --window "$window" 15 8 click 1
  sleep 0.5
  for _ in $(seq "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
}

# Open. On a busy machine the first click can reach the window before its menu bar takes
# input, so the menu is tried again until the dialog shows.
dialog=""
for _ in 1 2 3 4; do
  file_command 1
  if wait_for 8 window_shown '^Open$'; then dialog=$(find_window '^Open$'); break; fi
  xdotool key Escape
done
[ -n "$dialog" ] || fail "no file dialog"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
xdotool type --delay 10 "$work/glider collection.txt"
sleep 0.5
xdotool key Return
# A completion list may have taken the first Enter.
if wait_for 3 xdotool search --onlyvisible --name '^Open$'; then
  sleep 0.5
  xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 && xdotool key Return
fi

# The scroll box's visible area: the first cream pixel below the menu, right of the window edge.
find_origin() {
  shot
  local y x
  for y in $(seq 111 200); do
    [ "$(pixel 400 "$y")" = "255,251,240" ] && break
  done
  for x in $(seq 188 260); do
    [ "$(pixel "$x" $((y + 1)))" = "255,251,240" ] && break
  done
  origin_x=$x; origin_y=$y
  [ "$(pixel $((origin_x + live_x)) $((origin_y + cell_y)))" = "0,0,128" ]
}
wait_for 15 find_origin || fail "no navy live cell at scroll box ($live_x, $cell_y) (origin $origin_x, $origin_y)"
[ "$(pixel $((origin_x + dead_x)) $((origin_y + cell_y)))" = "255,251,240" ] || fail "the dead cell is not cream"
[ -n "$(ls -A "$scratch")" ] || fail "no chunk files while the collection is shown"

file_command 3   # Exit (Close is enabled now)
wait_for 10 bash -c "! kill -0 $viewer_pid" || fail "the viewer did not end"
wait "$viewer_pid" || fail "the viewer ended with status $?: $(tail -c 3000 "$work/viewer.log")"
viewer_pid=""
[ -d "$scratch" ] || fail "the scratch folder was removed"
[ -z "$(ls -A "$scratch")" ] || fail "the scratch folder is not empty: $(ls -A "$scratch")"
echo "PASS"
