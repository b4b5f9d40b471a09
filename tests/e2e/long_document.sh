#!/usr/bin/env bash
# End to end: a long document in the real viewer. A collection of 20,000 chunks given on the
# command line opens whole; Page Down pages through it and End goes to its end, where its last
# board, a ring unlike every glider before it, shows at the bottom of the scroll box.
# Usage: bash long_document.sh <path of gridscribe>
set -euo pipefail

source "$(dirname "$0")/common.bash" "$1"

start_x_server 1024x768

# 19,999 chunks of one prose line over a glider, and a last one over a 3 x 3 ring. Every board is
# 7 x 5 cells of 7 pixels, 49 x 35 pixels at Left 271; the glider's cell (1, 1) is dead, the
# ring's live.
chunks=20000
awk -v n=$chunks 'BEGIN { for (i = 1; i < n; i++) printf "Glider number %d\r\nbo$2bo$3o!\r\n", i;
                          printf "The last chunk\r\n3o$obo$3o!\r\n" }' >"$work/long.txt"
board_x=271

start_viewer viewer.log "$work/long.txt"
viewer_pid=$started
window=$(main_window_of "$viewer_pid")
xdotool windowfocus --sync "$window" 2>/dev/null || true

gray="128,128,128"; navy="0,0,128"; cream="255,251,240"
# The first board's top border, 19 pixels down, once the document is open.
wait_for 120 shows "$window" $((board_x + 3)) 19 "$gray" || fail "the first board is not shown"
wait_for 30 bash -c "! xdotool search --onlyvisible --name '^Opening$'" || fail "the progress dialog stayed"
[ "$(pixel $((origin_x + board_x + 7 + 3)) $((origin_y + 19 + 7 + 3)))" = "$cream" ] || fail "the first board is not a glider"

# Paging moves the view: the first board's top border leaves its place.
for _ in 1 2 3 4 5; do xdotool key Next; sleep 0.2; done
find_origin "$window"
[ "$(pixel $((origin_x + board_x + 3)) $((origin_y + 19)))" != "$gray" ] || fail "Page Down did not move the view"

# End: the last board's bottom border is the lowest gray row of the board's column in view.
xdotool key End
last_board_shown() {
  find_origin "$window"
  local y
  for y in $(seq $((origin_y + 520)) -1 $((origin_y + 300))); do
    if [ "$(pixel $((origin_x + board_x + 3)) "$y")" = "$gray" ]; then
      board_y=$((y - 34 - origin_y))
      # The ring's cells (1, 1) and (3, 3) are live, the margin's cell (5, 3) dead.
      [ "$(pixel $((origin_x + board_x + 7 + 3)) $((origin_y + board_y + 7 + 3)))" = "$navy" ] &&
        [ "$(pixel $((origin_x + board_x + 21 + 3)) $((origin_y + board_y + 21 + 3)))" = "$navy" ] &&
        [ "$(pixel $((origin_x + board_x + 35 + 3)) $((origin_y + board_y + 21 + 3)))" = "$cream" ]
      return
    fi
  done
  return 1
}
wait_for 20 last_board_shown || fail "the last board is not shown after End"

exit_viewer "$window" "$viewer_pid" 3
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
