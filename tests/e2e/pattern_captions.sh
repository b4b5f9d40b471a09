#!/usr/bin/env bash
# End to end: View, Pattern Captions in the real viewer. A glider opens without a caption; the
# View menu's Pattern Captions puts a line of text under its board once the glider is identified;
# the choice is kept in the settings, so that the next run shows the caption from the start; off
# again, the rows under the board are blank once more.
# Usage: bash pattern_captions.sh <path of gridscribe>
set -euo pipefail

source "$(dirname "$0")/common.bash" "$1"

start_x_server 1024x768

# One line of prose over a glider: its board is 49 x 35 pixels at (271, 19) in the scroll box,
# and its caption line the 16 rows under it.
printf 'A glider, drawn in RLE.\r\nbo$2bo$3o!\r\n' >"$work/glider.txt"
caption_y=54; caption_w=559; caption_h=16

# How many pixels of the caption line are not the scroll box's cream, from a fresh screenshot.
caption_ink() {
  find_origin "$window"
  convert "$work/shot.png" -crop "${caption_w}x${caption_h}+$((origin_x + 10))+$((origin_y + caption_y))" +repage \
    "$work/caption.png"
  convert "$work/caption.png" txt:- | tail -n +2 | grep -vc '#FFFBF0' || true
}
captioned() { [ "$(caption_ink)" -gt 40 ]; }
blank() { [ "$(caption_ink)" = "0" ]; }
glider_shown() { shows "$window" $((271 + 2 * 7 + 3)) $((19 + 1 * 7 + 3)) "0,0,128"; }

# View, Pattern Captions by its accelerators.
toggle_captions() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+v
  sleep 0.5
  xdotool key c
}

start_viewer first.log "$work/glider.txt"
viewer_pid=$started
window=$(main_window_of "$viewer_pid")
wait_for 15 glider_shown || fail "the glider is not shown"
# Off at start: the rows under the board stay blank, however long identification takes.
sleep 1
blank || fail "a caption shows before it is asked for: $(caption_ink) pixels"

toggle_captions
wait_for 15 captioned || fail "no caption under the board: $(caption_ink) pixels"
cp "$work/caption.png" "$work/first-caption.png"
grep -q 'PatternCaptions=true' "$work/config/Gridscribe/Gridscribe.conf" || fail "the choice is not in the settings"
exit_viewer "$window" "$viewer_pid"

# The next run shows the caption at once, the same pixels as before.
start_viewer second.log "$work/glider.txt"
viewer_pid=$started
window=$(main_window_of "$viewer_pid")
wait_for 15 glider_shown || fail "the glider is not shown in the second run"
same_caption() {
  captioned && [ "$(compare -metric AE "$work/first-caption.png" "$work/caption.png" null: 2>&1)" = "0" ]
}
wait_for 15 same_caption || fail "the second run's caption differs from the first's"

toggle_captions
wait_for 10 blank || fail "the caption stays after Pattern Captions is turned off: $(caption_ink) pixels"
grep -q 'PatternCaptions=false' "$work/config/Gridscribe/Gridscribe.conf" || fail "turning captions off is not in the settings"
exit_viewer "$window" "$viewer_pid"
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
