#!/usr/bin/env bash
# The install into a prefix of its own, as a user would make it: the viewer and the exporter with
# an empty scratch folder beside them that no one else can write to, the icon, and a desktop
# entry that starts the installed viewer on a file; the installed viewer and exporter open a
# collection.
# Usage: bash install.sh <build folder> <a collection>
set -euo pipefail

build=$1
collection=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/a prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install: $(cat "$work/install.log")"

for program in gridscribe gridscribe-render; do
  [ -x "$prefix/bin/$program" ] || fail "no $program in $prefix/bin"
done
[ -d "$prefix/bin/temp" ] && [ ! -L "$prefix/bin/temp" ] || fail "no scratch folder beside the viewer"
[ -z "$(ls -A "$prefix/bin/temp")" ] || fail "the scratch folder is not empty"
[ "$(stat -c %a "$prefix/bin/temp")" = 755 ] || fail "the scratch folder's permissions are $(stat -c %a "$prefix/bin/temp")"

icon="$prefix/share/icons/hicolor/32x32/apps/gridscribe.xpm"
[ "$(identify -format %wx%h "$icon")" = 32x32 ] || fail "the icon is not a 32 x 32 picture"

entry="$prefix/share/applications/gridscribe.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qxF "Exec=\"$prefix/bin/gridscribe\" %f" "$entry" || fail "the entry does not start the installed viewer on a file: $(grep Exec "$entry")"
grep -qxF "Icon=gridscribe" "$entry" || fail "the entry names no icon"
# The entry claims the pattern types alone, each declared in the MIME package installed with it,
# and never plain text.
mime="$prefix/share/mime/packages/gridscribe.xml"
[ -f "$mime" ] || fail "no MIME package"
types=$(sed -n 's/^MimeType=//p' "$entry")
[ -n "$types" ] || fail "the entry names no MIME types"
for type in ${types//;/ }; do
  [ "$type" != text/plain ] || fail "the entry claims text/plain"
  grep -qF "<mime-type type=\"$type\">" "$mime" || fail "the MIME package does not declare $type"
done
xmllint --noout "$mime" || fail "the MIME package is not well-formed XML"

QT_QPA_PLATFORM=offscreen "$prefix/bin/gridscribe-render" --json "$work/out.json" "$collection" \
  || fail "the installed exporter failed"
grep -q '"chunkCount":' "$work/out.json" || fail "the installed exporter wrote no document"
# The installed viewer, started on the collection as the desktop entry starts it, splits it into
# the scratch folder beside it.
# Its settings go to a folder of the test's own.
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen "$prefix/bin/gridscribe" "$collection" >"$work/viewer.log" 2>&1 &
viewer_pid=$!
for _ in $(seq 100); do
  [ -s "$prefix/bin/temp/1.lif" ] && break
  sleep 0.1
done
kill "$viewer_pid" 2>/dev/null || true
wait "$viewer_pid" 2>/dev/null || true
[ -s "$prefix/bin/temp/1.lif" ] || fail "the installed viewer wrote no chunk files beside it: $(cat "$work/viewer.log")"
echo "PASS"
