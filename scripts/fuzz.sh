#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 10 s):
#   scripts/fuzz.sh                 the short run of ./test
#   scripts/fuzz.sh --seconds 3600  a long run
# Each target starts from fuzz/corpus/<target>/, the inputs worth keeping (those that once
# found a fault); new inputs of a run go to a scratch folder, crashes to build-fuzz/crashes/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=10
[ "${1:-}" = --seconds ] && seconds=$2
# ./test shares its sanitizer build (the same configuration) with the fuzzers.
build_dir=${TARVEL_BUILD_DIR:-$root/build-fuzz}
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARVEL_GUI=OFF -DTARVEL_BENCH=OFF \
  -DTARVEL_DICTIONARY=OFF -DTARVEL_SANITIZE=ON -DTARVEL_FUZZ=ON >/dev/null
cmake --build "$build_dir" --parallel
mkdir -p "$build_dir/crashes"
for target in "$build_dir"/bin/fuzz_*; do
  name=$(basename "$target")
  corpus=$root/fuzz/corpus/${name#fuzz_}
  scratch=$build_dir/scratch/${name#fuzz_}
  mkdir -p "$corpus" "$scratch"
  echo "== $name, $seconds s"
  seeds=()
  # The Access reader starts from the sample files, read where they lie, never copied here.
  if [ "$name" = fuzz_access_import ] && [ -d "$root/../shared/testdata/mdb" ]; then
    seeds+=("$root/../shared/testdata/mdb")
  fi
  log=$build_dir/$name.log
  status=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build_dir/crashes/$name-" -print_final_stats=1 "$scratch" "$corpus" "${seeds[@]}" \
    >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  if [ $status != 0 ]; then
    grep -E 'ERROR|SUMMARY|==[0-9]+==' "$log" | head -n 20 >&2 || true
    echo "$name found a fault (log: $log; input: $build_dir/crashes/)" >&2
    exit 1
  fi
done
