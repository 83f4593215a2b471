#!/usr/bin/env bash
# Builds the Debian packages from a copy of this source tree in OUT/skorvane-VERSION/, so
# dpkg-buildpackage writes its .debs into OUT and nothing beside the checkout.
# Usage: scripts/deb.sh OUT [dpkg-buildpackage options...]
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: scripts/deb.sh OUT [dpkg-buildpackage options]}
shift
mkdir -p "$out"
out=$(cd "$out" && pwd)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
tree="$out/skorvane-$version"

# The tree as it stands on disk, edits included, without the build folders, git's store and
# what an earlier package build in the checkout left.
rm -rf "$tree"
mkdir -p "$tree"
tar -C "$src" --exclude=./.git --exclude='./build*' --exclude='./obj-*' \
  --exclude=./debian/.debhelper --exclude=./debian/tmp --exclude=./debian/skorvane \
  --exclude=./debian/skorvane-data -cf - . | tar -C "$tree" -xf -

cd "$tree"
# debhelper gives the build a HOME of its own, where ccache would start an empty cache every time:
# the build uses the caller's cache instead.
if [ -z "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null; then
  CCACHE_DIR=$(ccache -k cache_dir) && export CCACHE_DIR
fi
dpkg-buildpackage -us -uc -b "$@"
# The copy and its build folder are a few hundred MB; the packages are what was wanted.
cd "$out"
rm -rf "$tree"
