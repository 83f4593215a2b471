#!/usr/bin/env bash
# The simulation's own math on another processor: builds a probe of src/base/simmath.cpp and the
# sine table for this machine and for arm64 (cross compiler, run under qemu-user), with our flags
# and with the compiler's default contraction, and prints a digest of every result's bits over a
# grid of a million arguments, beside the same digest of the C library's functions.
# Needs g++-aarch64-linux-gnu and qemu-user (not in scripts/deps.sh: a check by hand, not a test).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/probe.cpp" <<'CPP'
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "base/simmath.h"
#include "effects/geometry.h"
static uint64_t h = 1469598103934665603ull;
static void Add(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  for (int i = 0; i < 8; ++i) h = (h ^ ((u >> (8 * i)) & 0xFF)) * 1099511628211ull;
}
int main(int argc, char**) {
  const bool library = argc > 1;
  for (int i = 0; i < 1000000; ++i) {
    const double x = -3000.0 + 6000.0 * i / 999999.0, u = -1.0 + 2.0 * i / 999999.0;
    const double l = 1e-6 + 1e6 * i / 999999.0;
    if (library) {
      Add(std::sin(x)), Add(std::cos(x)), Add(std::asin(u)), Add(std::acos(u)), Add(std::log(l));
    } else {
      Add(SimSin(x)), Add(SimCos(x)), Add(SimAsin(u)), Add(SimAcos(u)), Add(SimLog(l));
    }
  }
  if (!library) {
    BuildSineTable();
    for (double v : SineTable) Add(v);
  }
  std::printf("%016llx\n", static_cast<unsigned long long>(h));
}
CPP
build() {  # name, compiler, flags...
  local name=$1 cxx=$2
  shift 2
  "$cxx" -std=c++20 -O2 "$@" -I"$top/src" "$work/probe.cpp" "$top/src/base/simmath.cpp" \
    "$top/src/effects/geometry.cpp" "$top/src/base/numeric.cpp" -o "$work/$name" -static
}
run() {  # name, runner...
  local name=$1
  shift
  printf '%-34s ours %s  C library %s\n' "$name" "$("$@" "$work/$name")" "$("$@" "$work/$name" lib)"
}
build x86-64 g++ -ffp-contract=off
build x86-64-v3 g++ -march=x86-64-v3 -ffp-contract=off
build x86-64-v3-contracting g++ -march=x86-64-v3
run x86-64 env
run x86-64-v3 env
run x86-64-v3-contracting env
if command -v aarch64-linux-gnu-g++ > /dev/null && command -v qemu-aarch64 > /dev/null; then
  build arm64 aarch64-linux-gnu-g++ -ffp-contract=off
  build arm64-contracting aarch64-linux-gnu-g++
  run arm64 qemu-aarch64
  run arm64-contracting qemu-aarch64
else
  echo "no arm64 cross compiler or qemu-aarch64: install g++-aarch64-linux-gnu and qemu-user" >&2
fi
