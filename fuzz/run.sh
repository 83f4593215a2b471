#!/usr/bin/env bash
# fuzz/run.sh BUILD SECONDS [TARGET...]: seeds the corpora from the generated game in BUILD/game,
# runs each target (all by default) for SECONDS, and copies every input that crashed, hung or ran
# out of memory into fuzz/regressions/<target>/ for make test to replay. Prints one line a target:
# executions, new regression inputs.
set -uo pipefail

build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
fuzzdir=$build/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$fuzzdir"/fuzz_*; do
    name=${t##*/fuzz_}
    [ "$name" = seeds ] || targets+=("$name")
  done
fi

"$fuzzdir/fuzz_seeds" "$build/game" "$build/fuzz-corpus/seeds" || exit 1

# Inputs no bigger than the largest seed a target needs; images and packs need more room.
max_len() {
  case $1 in
    image | pack | replay) echo 65536 ;;
    level) echo 32768 ;;
    *) echo 8192 ;;
  esac
}

status=0
# Leaks inside the system libraries are theirs, not ours: see lsan.supp.
export LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/fuzz/lsan.supp
printf '%-8s %12s %8s  %s\n' target executions found log
for t in "${targets[@]}"; do
  corpus=$build/fuzz-corpus/$t
  artifacts=$build/fuzz-artifacts/$t
  log=$build/fuzz-logs/$t.log
  mkdir -p "$corpus" "$artifacts" "$build/fuzz-logs" "$root/fuzz/regressions/$t" "$build/fuzz-corpus/seeds/$t"
  "$fuzzdir/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len="$(max_len "$t")" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "$build/fuzz-corpus/seeds/$t" "$root/fuzz/regressions/$t" >"$log" 2>&1
  code=$?
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=0
  for a in "$artifacts"/crash-* "$artifacts"/timeout-* "$artifacts"/oom-* "$artifacts"/leak-*; do
    [ -e "$a" ] || continue
    name=${a##*/}
    if [ ! -e "$root/fuzz/regressions/$t/$name" ]; then
      cp "$a" "$root/fuzz/regressions/$t/$name"
      found=$((found + 1))
    fi
  done
  [ $code -ne 0 ] && status=1
  printf '%-8s %12s %8s  %s\n' "$t" "${execs:-?}" "$found" "$log"
done
exit $status
