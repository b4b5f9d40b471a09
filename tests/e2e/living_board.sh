#!/usr/bin/env bash
# End to end: a living board in the real viewer. A collection given on the command line shows a
# glider; a click gives its board the focus, four presses of Space step it four generations on the
# stage the board grows to, Enter runs it for a few seconds, far beyond its own 7 x 5 cells, and
# the stage still shows the whole glider; R resets it, and the board shows the very pixels it
# showed when the collection was opened.
# Usage: bash living_board.sh <path of gridscribe>
set -euo pipefail

source "$(dirname "$0")/common.bash" "$1"

start_x_server 1024x768

# One line of prose over a glider: with the window's design sizes its board is 7 x 5 cells of
# 7 pixels, 49 x 35 pixels at (271, 19) in the scroll box.
printf 'A glider, drawn in RLE.\r\nbo$2bo$3o!\r\n' >"$work/glider.txt"
board_x=271; board_y=19

start_viewer viewer.log "$work/glider.txt"
viewer_pid=$started
window=$(main_window_of "$viewer_pid")

board() { board_cells "$window" "$1" "$board_x" "$board_y" 7 5; }
glider_at_start=$'.......\n..#....\n...#...\n.###...\n.......'
shows_cells() { [ "$(board "$1")" = "$2" ]; }
wait_for 15 shows_cells opened "$glider_at_start" || fail "the glider is not shown: $(board opened)"

# Run or stepped, the board grows to a stage as wide as the scroll box within its margins (559
# pixels) and half its height (251), centred like the board, with the readout in a strip below.
stage_x=16; stage_y=19; stage_w=559; stage_h=251
# How many pixels of the stage are navy: a live cell's interior is 6 x 6 of them at 7 pixels a cell.
navy_on_stage() {
  find_origin "$window"
  convert "$work/shot.png" -crop "${stage_w}x${stage_h}+$((origin_x + stage_x))+$((origin_y + stage_y))" +repage \
    "$work/$1.png"
  convert "$work/$1.png" txt:- | grep -c '#000080' || true
}
shows_glider() { [ "$(navy_on_stage "$1")" = "$((5 * 36))" ]; }

# A click on the board's empty bottom-right cell gives it the focus; the keys step it.
find_origin "$window"
xdotool mousemove $((origin_x + board_x + 6 * 7 + 3)) $((origin_y + board_y + 4 * 7 + 3)) click 1
sleep 0.5
for _ in 1 2 3 4; do xdotool key space; sleep 0.2; done
wait_for 10 shows_glider stepped || fail "after four steps the stage shows $(navy_on_stage stepped) navy pixels"

# Three seconds at 30 generations a second take the glider some 20 cells down and right, off the
# board it started on; the stage follows it, and paused, it shows the whole glider.
xdotool key plus
xdotool key Return
sleep 3
xdotool key Return
wait_for 10 shows_glider ran || fail "after running the stage shows $(navy_on_stage ran) navy pixels"
[ "$(compare -metric AE "$work/stepped.png" "$work/ran.png" null: 2>&1)" != "0" ] || fail "the glider did not move"

xdotool key r
reset_matches() {
  board reset >/dev/null
  [ "$(compare -metric AE "$work/opened.png" "$work/reset.png" null: 2>&1)" = "0" ]
}
wait_for 10 reset_matches || fail "after Reset the board differs from the Open picture in" \
  "$(compare -metric AE "$work/opened.png" "$work/reset.png" null: 2>&1) pixels"

exit_viewer "$window" "$viewer_pid" 3
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
