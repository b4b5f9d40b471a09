#!/usr/bin/env bash
# Installs the Debian packages that building and running the viewer need ("run") or that
# building and running every test needs as well ("test"); asks apt only when one is missing.
# Usage: scripts/install-deps.sh run|test
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core)
case "${1:-test}" in
  run) ;;
  test) packages+=(libgtest-dev libbenchmark-dev libx11-dev xvfb xauth xdotool imagemagick libxml2-utils clang libclang-rt-14-dev) ;;
  *) echo "Usage: $0 run|test" >&2; exit 2 ;;
esac

installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null \
  | awk '/ install ok installed$/ { print $1 }' || true)
missing=()
for package in "${packages[@]}"; do
  grep -qx -- "$package" <<<"$installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "These Debian packages are missing and installing them needs root or sudo: ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
