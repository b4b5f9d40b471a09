#!/usr/bin/env bash
# Installs the Debian packages the build and its tests need, only when one is missing.
# Usage: scripts/install-deps.sh run|test
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core)
if [ "${1:-test}" = test ]; then
  packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
