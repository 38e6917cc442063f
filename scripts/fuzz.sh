#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs each for a bounded time (default 10 s):
#   scripts/fuzz.sh                 the short run of ./test
#   scripts/fuzz.sh --seconds 3600  a long run
#   scripts/fuzz.sh --seconds 1800 --only access_import   a long run of one target
# Each target starts from fuzz/corpus/<target>/, the inputs worth keeping (those that once
# found a fault); new inputs of a run go to a scratch folder, crashes to build-fuzz/crashes/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=10
only=
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "usage: scripts/fuzz.sh [--seconds N] [--only TARGET]" >&2; exit 2 ;;
  esac
done
# ./test shares its sanitizer build (the same configuration) with the fuzzers.
build_dir=${TARVEL_BUILD_DIR:-$root/build-fuzz}
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARVEL_GUI=OFF -DTARVEL_BENCH=OFF \
  -DTARVEL_DICTIONARY=OFF -DTARVEL_SANITIZE=ON -DTARVEL_FUZZ=ON >/dev/null
if [ -n "$only" ]; then
  cmake --build "$build_dir" --parallel --target "fuzz_$only" mdb_mutants
else
  cmake --build "$build_dir" --parallel
fi
mkdir -p "$build_dir/crashes" "$build_dir/crash-reports"
for target in "$build_dir"/bin/fuzz_*; do
  name=$(basename "$target")
  [ -n "$only" ] && [ "$name" != "fuzz_$only" ] && continue
  corpus=$root/fuzz/corpus/${name#fuzz_}
  scratch=$build_dir/scratch/${name#fuzz_}
  mkdir -p "$corpus" "$scratch"
  echo "== $name, $seconds s"
  seeds=()
  mode=()
  # The Access reader starts from the sample files, read where they lie, never copied here,
  # and from damaged copies of them made afresh by the tests' seeded mutator (a few for a short
  # run, more for a long one).
  if [ "$name" = fuzz_access_import ] && [ -d "$root/../shared/testdata/mdb" ]; then
    seeds+=("$root/../shared/testdata/mdb")
    mutants=$build_dir/scratch/access_import-mutants
    rm -rf "$mutants" && mkdir -p "$mutants"
    count=2
    [ "$seconds" -ge 600 ] && count=40
    "$build_dir/bin/mdb_mutants" 1 "$count" "$mutants" "$root"/../shared/testdata/mdb/*.mdb
    seeds+=("$mutants")
  fi
  # libmdb itself may loop, allocate without end or crash on a damaged file, which the program
  # bounds by running the import in a process of its own with time and memory limits. The
  # fuzzer does the same: each batch runs in a child, a run that exceeds the limits is reported
  # and the fuzzing goes on. A crash is kept and judged below: inside libmdb it is the reader
  # process's to contain; anywhere else it is a fault. Inputs may be as large as the samples.
  if [ "$name" = fuzz_access_import ]; then
    mode=(-fork=1 -ignore_timeouts=1 -ignore_ooms=1 -ignore_crashes=1 -max_len=3145728)
  fi
  log=$build_dir/$name.log
  status=0
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${mode[@]}" \
    -artifact_prefix="$build_dir/crashes/$name-" -print_final_stats=1 "$scratch" "$corpus" "${seeds[@]}" \
    >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  # In a child per batch the parent's last progress line counts the executions, and the runs
  # that exceeded the limits (oom/timeout/crash).
  if ((${#mode[@]})); then
    grep -E '^#[0-9]+' "$log" | tail -n 1 || true
  fi
  # In a child per batch the parent exits with the status of the last batch, so a batch that
  # ended in an ignored crash, timeout or out-of-memory makes it non-zero though the fuzzing
  # went on to its end. The parent ended as planned when it says so on its last line; its
  # crashes are judged below.
  if ((${#mode[@]})) && [ $status != 0 ] && [[ $(tail -n 1 "$log") == "INFO: exiting: "* ]]; then
    status=0
  fi
  if [ $status != 0 ]; then
    grep -E 'ERROR|SUMMARY|==[0-9]+==' "$log" | head -n 20 >&2 || true
    echo "$name found a fault (log: $log; input: $build_dir/crashes/)" >&2
    exit 1
  fi
  # Each crash of a run in a child, run again alone: a fault whose report's first frame is
  # not in libmdb is ours.
  if ((${#mode[@]})); then
    for crash in "$build_dir/crashes/$name-crash-"*; do
      [ -f "$crash" ] || continue
      report=$build_dir/crash-reports/$(basename "$crash")
      "$target" "$crash" >"$report" 2>&1 || true
      # The first frame of the fault's own stack, past the sanitizer's interceptors and the C
      # library they wrap (a memcpy libmdb calls is libmdb's fault).
      first=$(awk '/^ +#[0-9]+ /{ if ($0 ~ /__interceptor_|__asan_|__sanitizer|compiler-rt|libc\.so/) next; print; exit }' \
        "$report")
      if [ -z "$first" ]; then
        echo "$name: $(basename "$crash") does not crash when run alone"
      elif grep -q 'libmdb\.so' <<<"$first"; then
        echo "$name: $(basename "$crash") crashes inside libmdb, which the import's own process contains"
      else
        grep -E 'ERROR|SUMMARY|#[0-9] ' "$report" | head -n 20 >&2 || true
        echo "$name found a fault (report: $report)" >&2
        exit 1
      fi
    done
  fi
done
