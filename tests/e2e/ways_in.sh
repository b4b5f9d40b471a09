#!/usr/bin/env bash
# End to end: the ways into a document besides the menu. `gridscribe FILE` shows the file's board
# with the file's name in the title; Ctrl+W closes it; a file dropped onto the window from a drag
# source (XDND, as a file manager sends it) shows its board; two files at once are refused; Ctrl+Q
# ends the program and leaves the scratch folder empty.
# Usage: bash ways_in.sh <path of gridscribe>   (GRIDSCRIBE_XDND_DROP names the drag source)
set -euo pipefail

source "$(dirname "$0")/common.bash" "$1"
drop=${GRIDSCRIBE_XDND_DROP:?the drag source program}

start_x_server 1024x768

# One line of prose over a glider: its board is 49 x 35 pixels at Left 271 and Top 19 in the
# scroll box, cell (2, 1) live and cell (1, 1) dead (see open_collection.sh).
printf 'A glider, drawn in RLE.\r\nbo$2bo$3o!\r\n' >"$work/glider collection.txt"
printf 'A blinker, dropped.\r\nbo$bo$bo!\r\n' >"$work/dropped.txt"
live_x=$((271 + 2 * 7 + 3)); dead_x=$((271 + 1 * 7 + 3)); cell_y=$((19 + 1 * 7 + 3))
# The blinker's board: 6 x 5 cells (42 x 35 pixels) at Left 295 - 21 = 274; cell (2, 1) live.
blinker_x=$((274 + 2 * 7 + 3)); blinker_dead_x=$((274 + 1 * 7 + 3))

title_is() { [ "$(xdotool getwindowname "$1")" = "$2" ]; }
keys() { xdotool windowfocus --sync "$1" 2>/dev/null || true; xdotool key --clearmodifiers "$2"; }

start_viewer viewer.log "$work/glider collection.txt"
viewer_pid=$started
window=$(main_window_of "$viewer_pid")
wait_for 15 shows "$window" "$live_x" "$cell_y" "0,0,128" || fail "gridscribe FILE shows no glider"
shows "$window" "$dead_x" "$cell_y" "255,251,240" || fail "the glider's dead cell is not cream"
wait_for 5 title_is "$window" "glider collection.txt - Gridscribe" || fail "the title is '$(xdotool getwindowname "$window")'"

keys "$window" ctrl+w
wait_for 10 shows "$window" "$live_x" "$cell_y" "255,251,240" || fail "Ctrl+W left the board on screen"
wait_for 5 title_is "$window" "Gridscribe" || fail "the title after Ctrl+W is '$(xdotool getwindowname "$window")'"
# The folder empties in the background once the window is free.
scratch_empty() { [ -z "$(scratch_entries)" ]; }
wait_for 10 scratch_empty || fail "Ctrl+W left chunk files: $(scratch_entries)"

# The drop lands in the middle of the scroll box.
find_origin "$window"
at_x=$((origin_x + 290)); at_y=$((origin_y + 250))
status=0
"$drop" "$window" "$at_x" "$at_y" "file://$work/dropped.txt" "file://$work/glider%20collection.txt" >"$work/drop.log" 2>&1 || status=$?
[ "$status" -eq 3 ] || fail "a drag of two files was not refused (status $status: $(cat "$work/drop.log"))"
# The next drag comes from a new source window, once the window has let the refused one go.
sleep 1
# On a loaded machine Qt has been seen to answer the first position of a drag before it has the
# drag's data, as a refusal; the drag is then made again, as a user would.
dropped=""
for _ in 1 2 3; do
  if "$drop" "$window" "$at_x" "$at_y" "file://$work/dropped.txt" >"$work/drop.log" 2>&1; then dropped=yes; break; fi
  sleep 1
done
[ -n "$dropped" ] || fail "the drop failed: $(cat "$work/drop.log")"
wait_for 15 shows "$window" "$blinker_x" "$cell_y" "0,0,128" || fail "the dropped file shows no blinker"
shows "$window" "$blinker_dead_x" "$cell_y" "255,251,240" || fail "the blinker's dead cell is not cream"
wait_for 5 title_is "$window" "dropped.txt - Gridscribe" || fail "the title after the drop is '$(xdotool getwindowname "$window")'"

keys "$window" ctrl+q
wait_for 10 bash -c "! kill -0 $viewer_pid" || fail "Ctrl+Q did not end the viewer"
wait "$viewer_pid" || fail "the viewer ended with status $?"
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
