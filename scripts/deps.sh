#!/usr/bin/env bash
# The one list of Debian 12 packages the project needs to build, test and run.
# Installs whatever is missing; does nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential g++ clang-14 cmake make pkg-config git ccache
  libsdl2-dev libsdl2-mixer-dev libzip-dev libstb-dev libturbojpeg0-dev libx11-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgles-dev
  libgtest-dev googletest libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libenet-dev
  libmp3lame-dev xmp zip
  time valgrind
  xvfb xfonts-base imagemagick xdotool
  sway grim wtype libdecor-0-plugin-1-cairo
  desktop-file-utils appstream man-db groff-base shared-mime-info
  gettext
  debhelper dpkg-dev fakeroot lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
