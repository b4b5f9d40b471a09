# Shared by the end-to-end scripts (sourced, not run): an X server, the viewer's windows found by
# name and process, screenshots and their pixels, the File menu and the file dialog.
# A script sources this with the path of the viewer it tests: `viewer` is that path, `scratch` the
# scratch folder beside it, which must be there, and `work` a temporary folder of the script's own,
# removed when the script ends.

viewer=$(realpath "$1")
scratch="$(dirname "$viewer")/temp"
[ -d "$scratch" ] || { echo "no scratch folder at $scratch" >&2; exit 1; }
work=$(mktemp -d)

started_pids=()
x_server_pid=""
# The viewers end before the X server they show on, so that none of them meets a server gone.
cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  [ -z "$x_server_pid" ] || kill "$x_server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# What the script's scratch folder holds, one name a line, but its lock file, which emptying the
# folder keeps.
scratch_entries() {
  ls -A "$scratch" | grep -vx '.gridscribe.lock' || true
}

# Says what failed, with the end of what each viewer and the X server printed, and keeps the
# last screenshot.
fail() {
  local log
  echo "FAIL: $*" >&2
  for log in "$work"/*.log; do
    [ -s "$log" ] || continue
    echo "--- the end of $(basename "$log"):" >&2
    tail -n 40 "$log" >&2
  done
  if [ -f "$work/shot.png" ]; then
    cp "$work/shot.png" "${TMPDIR:-/tmp}/gridscribe-e2e-failure.png"
    echo "screenshot kept in ${TMPDIR:-/tmp}/gridscribe-e2e-failure.png" >&2
  fi
  exit 1
}

# Retries a command every 0.2 s until it succeeds or `seconds` pass.
wait_for() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

# An X server of the given size on a free display, which the server itself chooses and reports
# (two scripts looking for a free one at once could otherwise both take the same); sets DISPLAY.
# It never resets: a server resets when its last client leaves, and a viewer connecting just
# after a check by xdotool would then be refused and end at once.
start_x_server() {
  : >"$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  x_server_pid=$!
  wait_for 10 grep -q '^[0-9]' "$work/display" || fail "no X server could be started"
  export DISPLAY=":$(head -1 "$work/display")"
  wait_for 10 xdotool getdisplaygeometry || fail "the X server on $DISPLAY takes no clients"
}

# Starts the viewer with its output in `$work/<log name>` and the further arguments on its command
# line; sets `started` to its process id.
start_viewer() {
  local log=$1; shift
  # Under LeakSanitizer: the system's D-Bus library keeps a buffer to the end, which is not ours.
  printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
  # Its settings (the recent files, the file dialog's folders) go to the test's own folder.
  XDG_CONFIG_HOME="$work/config" \
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp" "$viewer" "$@" >"$work/$log" 2>&1 &
  started=$!
  started_pids+=("$started")
}

# The first visible window of that name, of the given process when one is given; a search can
# fail with BadWindow while Qt maps and unmaps its helper windows, so it is simply asked again.
find_window() {
  if [ -n "${2:-}" ]; then
    xdotool search --all --onlyvisible --pid "$2" --name "$1" 2>/dev/null | head -1
  else
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1
  fi
}
window_shown() { [ -n "$(find_window "$@")" ]; }

# The main window of a started viewer, once it shows: "Gridscribe", or "NAME - Gridscribe" while
# it shows a document. A viewer that ends first fails the script at once.
main_window_of() {
  local deadline=$((SECONDS + 60))
  until window_shown 'Gridscribe$' "$1"; do
    kill -0 "$1" 2>/dev/null || fail "process $1 ended before its main window showed"
    [ $SECONDS -lt $deadline ] || fail "no main window for process $1"
    sleep 0.2
  done
  find_window 'Gridscribe$' "$1"
}

shot() { import -window root "$work/shot.png"; }
pixel() { convert "$work/shot.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop "1x1+$1+$2" info:; }

# Chooses a command of the window's File menu by its accelerator key (o: Open, c: Close,
# x: Exit) once the menu is open.
file_command() {
  xdotool mousemove --window "$1" 15 8 click 1
  sleep 0.5
  xdotool key "$2"
}

# File, Open in the window, the path typed into the dialog and Enter. On a busy machine the first
# click can reach the window before its menu bar takes input, so the menu is tried again until
# the dialog shows.
open_in() {
  local window=$1 path=$2 dialog=""
  for _ in 1 2 3 4; do
    file_command "$window" o
    if wait_for 8 window_shown '^Open$'; then dialog=$(find_window '^Open$'); break; fi
    xdotool key Escape
  done
  [ -n "$dialog" ] || fail "no file dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  sleep 0.5
  xdotool type --delay 10 "$path"
  sleep 0.5
  xdotool key Return
  # A completion list may have taken the first Enter.
  if wait_for 3 xdotool search --onlyvisible --name '^Open$'; then
    sleep 0.5
    xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1 && xdotool key Return
  fi
  wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Open$'" || fail "the file dialog stayed open"
}

# Takes a screenshot and sets origin_x, origin_y to the top-left of the window's scroll box: the
# first cream pixel below its menu, right of its edge.
find_origin() {
  local x0 y0 x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x0=$X; y0=$Y
  shot
  for y in $(seq "$y0" $((y0 + 90))); do
    [ "$(pixel $((x0 + 212)) "$y")" = "255,251,240" ] && break
  done
  for x in $(seq "$x0" $((x0 + 72))); do
    [ "$(pixel "$x" $((y + 1)))" = "255,251,240" ] && break
  done
  origin_x=$x; origin_y=$y
}

# A board's cells as rows of characters, '#' where a cell's interior is navy and '.' where it is
# cream (anything else is '?'), from a fresh screenshot: board_cells WINDOW NAME X Y COLUMNS ROWS
# for a board of 7-pixel cells at (X, Y) of the scroll box's content; its pixels go to
# $work/NAME.png.
board_cells() {
  local columns=$5 rows=$6
  find_origin "$1"
  convert "$work/shot.png" -crop "$((7 * columns))x$((7 * rows))+$((origin_x + $3))+$((origin_y + $4))" +repage \
    "$work/$2.png"
  convert "$work/$2.png" txt:- | awk -F'[,: ]+' -v columns="$columns" -v rows="$rows" '
    NR > 1 { colour[$1 "," $2] = $0 ~ /#000080/ ? "#" : ($0 ~ /#FFFBF0/ ? "." : "?") }
    END { for (r = 0; r < rows; r++) { line = ""; for (c = 0; c < columns; c++) line = line colour[(7 * c + 3) "," (7 * r + 3)]; print line } }'
}

# Whether the window's scroll box shows the colour at (x, y) of its content, with a fresh
# screenshot.
shows() {
  find_origin "$1"
  [ "$(pixel $((origin_x + $2)) $((origin_y + $3)))" = "$4" ]
}

# Ends a viewer (window, process) with File, Exit; fails unless it ends well. Emptying the
# scratch folder of a long document takes a while on a busy machine.
exit_viewer() {
  file_command "$1" x
  wait_for 60 bash -c "! kill -0 $2" || fail "the viewer did not end"
  wait "$2" || fail "the viewer ended with status $?"
}
