#!/usr/bin/env bash
# End to end: two viewers started from the same folder share its scratch folder and take turns
# at it. Started at once, each on a long collection of its own, and later opening side by side,
# each shows its own collection's boards; one exits and the other opens
# again; a viewer that is killed leaves chunk files that the next one does not show as its own;
# the last Exit leaves the scratch folder empty.
# Usage: bash two_instances.sh <path of gridscribe>
set -euo pipefail

source "$(dirname "$0")/common.bash" "$1"

start_x_server 1600x900

# Two collections whose boards have the same size and place, 49 x 35 pixels at (271, 19) in the
# scroll box, and differ in cells (1, 1) and (2, 1): live in the glider only at column 2, in the
# mirrored glider only at column 1. A third collection is prose alone, with no board.
printf 'A glider.\r\nbo$2bo$3o!\r\n' >"$work/glider.txt"
printf 'A mirrored glider.\r\nob$bo$3o!\r\n' >"$work/mirrored.txt"
printf 'Only words here.\r\n' >"$work/prose.txt"
for _ in $(seq 600); do cat "$work/glider.txt"; done >"$work/gliders.txt"
for _ in $(seq 600); do cat "$work/mirrored.txt"; done >"$work/mirrored gliders.txt"
column1_x=$((271 + 1 * 7 + 3)); column2_x=$((271 + 2 * 7 + 3)); cell_y=$((19 + 1 * 7 + 3))
navy="0,0,128"; cream="255,251,240"

# Shows the glider (column 2 live) or the mirrored one (column 1 live).
shows_glider() { shows "$1" "$column2_x" "$cell_y" "$navy" && shows "$1" "$column1_x" "$cell_y" "$cream"; }
shows_mirrored() { shows "$1" "$column1_x" "$cell_y" "$navy" && shows "$1" "$column2_x" "$cell_y" "$cream"; }
# No message box beside the main window: the viewer shows one window alone.
no_message() { [ "$(xdotool search --all --onlyvisible --pid "$1" --name '' 2>/dev/null | wc -l)" -eq 1 ]; }

# Both at once, each splitting thousands of chunk files of the same names into the one folder.
start_viewer first.log "$work/gliders.txt"
first=$started
start_viewer second.log "$work/mirrored gliders.txt"
second=$started
# Each window shows once its Open has ended, after the other's when it had to wait: on a busy
# machine that takes a while.
wait_for 60 window_shown 'Gridscribe$' "$first" && wait_for 60 window_shown 'Gridscribe$' "$second" \
  || fail "the viewers started at once do not both show a window"
first_window=$(main_window_of "$first")
second_window=$(main_window_of "$second")
xdotool windowmove --sync "$second_window" 900 111 2>/dev/null || xdotool windowmove "$second_window" 900 111
sleep 0.5
wait_for 30 shows_glider "$first_window" || fail "the first viewer does not show its own gliders"
wait_for 30 shows_mirrored "$second_window" || fail "the second viewer does not show its own mirrored gliders"
no_message "$first" && no_message "$second" || fail "a viewer started at once with another shows a message"

open_in "$first_window" "$work/glider.txt"
wait_for 15 shows_glider "$first_window" || fail "the first viewer does not show its glider"
open_in "$second_window" "$work/mirrored.txt"
wait_for 15 shows_mirrored "$second_window" || fail "the second viewer does not show its mirrored glider"
shows_glider "$first_window" || fail "the first viewer's board changed"
no_message "$first" && no_message "$second" || fail "a viewer shows a message"

# The first one exits; the second opens again, its Close and Open meeting no missing file.
exit_viewer "$first_window" "$first"
open_in "$second_window" "$work/glider.txt"
wait_for 15 shows_glider "$second_window" || fail "the second viewer does not show the glider after the first exited"
no_message "$second" || fail "the second viewer shows a message"

# Killed, the second leaves its chunk files; a new viewer's first Open shows none of them.
kill -KILL "$second"
wait "$second" 2>/dev/null || true
[ -n "$(scratch_entries)" ] || fail "the killed viewer left no chunk files"
start_viewer third.log
third=$started
third_window=$(main_window_of "$third")
open_in "$third_window" "$work/prose.txt"
sleep 1
wait_for 15 shows "$third_window" "$column2_x" "$cell_y" "$cream" || fail "a board from the killed viewer's chunk files is shown"
no_message "$third" || fail "the third viewer shows a message"
[ ! -e "$scratch/1.lif" ] || fail "the killed viewer's pattern chunk file is still there"

exit_viewer "$third_window" "$third" 3
[ -z "$(scratch_entries)" ] || fail "the scratch folder is not empty: $(scratch_entries)"
echo "PASS"
