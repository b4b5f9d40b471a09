#!/usr/bin/env bash
# End to end: the real viewer in an X server. File, Open, the path typed into the dialog and
# Enter; the first board must show navy where its live cell is and cream where a dead one is;
# File, Exit must end the program and leave the scratch folder empty.
# Usage: bash open_collection.sh <path of gridscribe>
set -euo pipefail

source "$(dirname "$0")/common.bash" "$1"

start_x_server 1024x768

# A collection: one line of prose over a glider. With the window's design sizes the glider's
# board is 49 x 35 pixels at Left 295 - 24 = 271 and Top 3 + 14 + 2 = 19 in the scroll box; its
# cell (2, 1) is live, cell (1, 1) dead, and cell interiors start one pixel past 7 * column.
printf 'A glider, drawn in RLE.\r\nbo$2bo$3o!\r\n' >"$work/glider collection.txt"
live_x=$((271 + 2 * 7 + 3)); dead_x=$((271 + 1 * 7 + 3)); cell_y=$((19 + 1 * 7 + 3))

start_viewer viewer.log
viewer_pid=$started
window=$(main_window_of "$viewer_pid")

open_in "$window" "$work/glider collection.txt"
wait_for 15 shows "$window" "$live_x" "$cell_y" "0,0,128" \
  || fail "no navy live cell at scroll box ($live_x, $cell_y) (origin $origin_x, $origin_y)"
shows "$window" "$dead_x" "$cell_y" "255,251,240" || fail "the dead cell is not cream"
[ -n "$(scratch_entries)" ] || fail "no chunk files while the collection is shown"

exit_viewer "$window" "$viewer_pid"
[ -d "$scratch" ] || fail "the scratch folder was removed"
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
