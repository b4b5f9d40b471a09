#!/usr/bin/env bash
# Installs what is missing, builds the optimised viewer and the exporter, and starts the viewer.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIDSCRIBE_TESTS=OFF >/dev/null
cmake --build build-release --target gridscribe gridscribe-render
if [ -z "${DISPLAY:-}" ]; then
  echo "Gridscribe needs a graphical display, and none is set (DISPLAY is empty)." >&2
  exit 1
fi
exec build-release/gridscribe
