#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for the
# given number of seconds, starting from the checked-in seeds. New inputs go to the build
# folder; a crash leaves its reproducer in <build>/artifacts/ and fails the run.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
cd "$(dirname "$0")/.."
# Relative to the source folder (where make runs), absolute as given; every later use needs
# one form.
build=$(realpath -m -- "$build")
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DFENDREL_FUZZ=ON -DFENDREL_BUILD_BENCH=OFF ${FUZZ_CMAKE_ARGS:-}
fi
targets=(registry_file cli_options excel_writer update_answer loan_file)
cmake --build "$build" -j"${JOBS:-2}" --target "${targets[@]/#/fuzz_}"
mkdir -p "$build/artifacts" "$build/tmp"
export TMPDIR=$build/tmp # scratch files of the targets stay in the build folder
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzz_$target, $seconds s"
  log="$build/fuzz_$target.log"
  status=0
  "$build/fuzz/fuzz_$target" "$corpus" "fuzz/corpus/$target" -max_total_time="$seconds" \
    -max_len=32768 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    >"$log" 2>&1 || status=$?
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done )" "$log" || true
  if [[ $status -ne 0 ]]; then
    tail -n 60 "$log"
    echo "fuzz_$target found a failure (reproducer in $build/artifacts/)"
    exit 1
  fi
done
