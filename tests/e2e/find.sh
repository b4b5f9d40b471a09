#!/usr/bin/env bash
# End to end: find in the document and board to board in the real viewer. A collection of thirty
# chunks given on the command line; Ctrl+F and a word that only chunk 26 holds bring that part of
# the document on screen with its match marked in orange; Escape removes the mark; Ctrl+Down
# pressed past every board reaches the last board, a tall column of cells, at the top of the view.
# Usage: bash find.sh <path of gridscribe>
set -euo pipefail

source "$(dirname "$0")/common.bash" "$1"

start_x_server 1024x768

# Twenty-nine gliders under a line of prose each; "quagga" only in chunk 26; chunk 30 is three
# columns of 80 cells, a board taller than the view.
{
  for n in $(seq 1 29); do
    if [ "$n" = 26 ]; then printf 'Entry %d tells of the quagga.\r\n' "$n"; else printf 'Entry %d about a glider.\r\n' "$n"; fi
    printf 'bo$2bo$3o!\r\n'
  done
  printf 'The last entry: a tall column.\r\n'
  for _ in $(seq 1 79); do printf 'b3o$'; done
  printf '3o!\r\n'
} >"$work/find collection.txt"

start_viewer viewer.log "$work/find collection.txt"
viewer_pid=$started
window=$(main_window_of "$viewer_pid")
wait_for 15 window_shown '^find collection.txt - Gridscribe$' "$viewer_pid" || fail "the collection is not shown"
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 0.5

# The number of pixels of the current match's orange in the window's scroll box, from a fresh
# screenshot.
orange_pixels() {
  find_origin "$window"
  convert "$work/shot.png" -crop "560x480+${origin_x}+${origin_y}" +repage \
    -fill black +opaque "rgb(255,150,50)" -fill white -opaque "rgb(255,150,50)" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
marked() { [ "$(orange_pixels)" -gt 20 ]; }
unmarked() { [ "$(orange_pixels)" -eq 0 ]; }

unmarked || fail "an orange mark shows before any search"
xdotool key ctrl+f
sleep 0.5
xdotool type --delay 50 quagga
wait_for 10 marked || fail "no marked match on screen after typing the word ($(orange_pixels) orange pixels)"
xdotool key Escape
wait_for 10 unmarked || fail "the mark stays after Escape"

# Board to board, past the last one: the last board's top comes to the top of the view, and
# being taller than the view, it fills the view's middle from top to bottom.
for _ in $(seq 1 32); do xdotool key ctrl+Down; sleep 0.05; done
tall_board_at_top() {
  find_origin "$window"
  local x k navy=""
  for x in $(seq $((origin_x + 200)) $((origin_x + 400))); do
    [ "$(pixel "$x" $((origin_y + 10)))" = "0,0,128" ] && { navy=$x; break; }
  done
  [ -n "$navy" ] || return 1
  for k in $(seq 2 60); do
    [ "$(pixel "$navy" $((origin_y + 7 * k + 3)))" = "0,0,128" ] || return 1
  done
}
wait_for 15 tall_board_at_top || fail "Ctrl+Down did not bring the last board to the top of the view"

exit_viewer "$window" "$viewer_pid" 3
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
