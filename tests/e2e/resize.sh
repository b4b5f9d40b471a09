#!/usr/bin/env bash
# End to end: the real viewer follows a resize of its window. A collection given on the command
# line shows a line of prose over a glider; widened to 1000 pixels the board is centred on the new
# width, and narrowed to 400 the prose wraps onto two lines and the board below it is centred
# again.
# Usage: bash resize.sh <path of gridscribe>
set -euo pipefail

source "$(dirname "$0")/common.bash" "$1"

start_x_server 1280x800

# About 380 pixels of prose: one line in a box of the designed width (541 pixels), two in one of
# 358. The glider's board is 7 x 5 cells of 7 pixels, centred on half the window's outer width
# (the client's width and the designed 8-pixel frame): at Left 295 - 24 = 271 at first.
printf 'A glider, drawn in RLE, with words enough to wrap in a narrow window.\r\nbo$2bo$3o!\r\n' >"$work/glider.txt"
glider=$'.......\n..#....\n...#...\n.###...\n.......'

start_viewer viewer.log "$work/glider.txt"
viewer_pid=$started
window=$(main_window_of "$viewer_pid")

shows_glider_at() { [ "$(board_cells "$window" board "$1" "$2" 7 5)" = "$glider" ]; }
wait_for 15 shows_glider_at 271 19 || fail "the glider is not shown at (271, 19): $(board_cells "$window" board 271 19 7 5)"

# The window's height stays; its width is the client's, the menu bar's and the panel's.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool windowsize --sync "$window" 1000 "$HEIGHT"
wait_for 10 shows_glider_at $(((1000 + 8) / 2 - 24)) 19 \
  || fail "widened to 1000, the glider is not centred: $(board_cells "$window" board $(((1000 + 8) / 2 - 24)) 19 7 5)"

xdotool windowsize --sync "$window" 400 "$HEIGHT"
wait_for 10 shows_glider_at $(((400 + 8) / 2 - 24)) $((3 + 2 * 14 + 2)) \
  || fail "narrowed to 400, the glider is not centred below two lines of prose:" \
    "$(board_cells "$window" board $(((400 + 8) / 2 - 24)) $((3 + 2 * 14 + 2)) 7 5)"
# Nothing reaches past the narrow window: no horizontal scroll bar, cream down to the panel.
find_origin "$window"
[ "$(pixel $((origin_x + 200)) $((origin_y + 3 + 2 * 14 + 2 + 5 * 7 + 20)))" = "255,251,240" ] \
  || fail "the view below the board is not cream"

exit_viewer "$window" "$viewer_pid"
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
