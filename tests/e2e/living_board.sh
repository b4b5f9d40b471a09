#!/usr/bin/env bash
# End to end: a living board in the real viewer. A collection given on the command line shows a
# glider; a click gives its board the focus, four presses of Space step it four generations on the
# stage the board grows to, Enter runs it for a few seconds, far beyond its own 7 x 5 cells, and
# the stage still shows the whole glider; R resets it, and the board shows the very pixels it
# showed when the collection was opened.
# Usage: bash living_board.sh <path of gridscribe>
set -euo pipefail

viewer=$(realpath "$1")
scratch="$(dirname "$viewer")/temp"
[ -d "$scratch" ] || { echo "no scratch folder at $scratch" >&2; exit 1; }
work=$(mktemp -d)
source "$(dirname "$0")/common.bash"

start_x_server 1024x768

# One line of prose over a glider: with the window's design sizes its board is 7 x 5 cells of
# 7 pixels, 49 x 35 pixels at (271, 19) in the scroll box.
printf 'A glider, drawn in RLE.\r\nbo$2bo$3o!\r\n' >"$work/glider.txt"
board_x=271; board_y=19; board_w=49; board_h=35

start_viewer viewer.log "$work/glider.txt"
viewer_pid=$started
window=$(main_window_of "$viewer_pid")

# The board's cells as five lines of seven characters, '#' where a cell's interior is navy and
# '.' where it is cream (anything else is '?'), from a fresh screenshot; the board's own pixels
# go to $work/$1.png.
board_cells() {
  find_origin "$window"
  convert "$work/shot.png" -crop "${board_w}x${board_h}+$((origin_x + board_x))+$((origin_y + board_y))" +repage \
    "$work/$1.png"
  convert "$work/$1.png" txt:- | awk -F'[,: ]+' '
    NR > 1 { colour[$1 "," $2] = $0 ~ /#000080/ ? "#" : ($0 ~ /#FFFBF0/ ? "." : "?") }
    END { for (r = 0; r < 5; r++) { line = ""; for (c = 0; c < 7; c++) line = line colour[(7 * c + 3) "," (7 * r + 3)]; print line } }'
}
glider_at_start=$'.......\n..#....\n...#...\n.###...\n.......'
shows_cells() { [ "$(board_cells "$1")" = "$2" ]; }
wait_for 15 shows_cells opened "$glider_at_start" || fail "the glider is not shown: $(board_cells opened)"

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
  board_cells reset >/dev/null
  [ "$(compare -metric AE "$work/opened.png" "$work/reset.png" null: 2>&1)" = "0" ]
}
wait_for 10 reset_matches || fail "after Reset the board differs from the Open picture in" \
  "$(compare -metric AE "$work/opened.png" "$work/reset.png" null: 2>&1) pixels"

exit_viewer "$window" "$viewer_pid" 3
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
