#!/usr/bin/env bash
# Builds the libFuzzer programs (preset fuzz: clang, ASan+UBSan) and runs each one for SECONDS
# seconds (default 10) over its seed corpus, one after another, with one line per program.
# Exits non-zero when a program finds a crash, a leak, a timeout or a failed check; the input
# that did it is kept under build/fuzz/fuzz-artifacts and the program's log is printed.
# To replay one input: build/fuzz/fuzz/fuzz_<name> <file>
#   scripts/fuzz.sh [SECONDS]
# FUZZ_SEED fixes libFuzzer's random seed (CI sets it, so a run there is repeatable).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
build=build/fuzz
seeds="$build/fuzz-corpus"
work="$build/fuzz-run"
artifacts="$build/fuzz-artifacts"
mkdir -p build

if ! cmake --preset fuzz >"$build.configure.log" 2>&1; then
  cat "$build.configure.log"
  exit 1
fi
if ! cmake --build --preset fuzz -j "$(nproc)" >"$build.build.log" 2>&1; then
  grep -E 'error|FAILED' "$build.build.log" | head -40 || true
  echo "fuzz: build failed (full log in $build.build.log)"
  exit 1
fi

mkdir -p "$work" "$artifacts"
failed=0
for program in "$build"/fuzz/fuzz_*; do
  [ -x "$program" ] || continue
  name="${program##*/fuzz_}"
  # New inputs go to the run folder; the seed folder is rewritten by every build.
  mkdir -p "$work/$name"
  log="$work/$name.log"
  dict=()
  case "$name" in
    config_xml | help_texts) dict=(-dict=fuzz/xml.dict) ;;
    flat_json) dict=(-dict=fuzz/json.dict) ;;
  esac
  seed=()
  [ -n "${FUZZ_SEED:-}" ] && seed=(-seed="$FUZZ_SEED")
  if "$program" "${dict[@]}" "${seed[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
      "$work/$name" "$seeds/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
    printf 'fuzz %-18s ok    %9s runs %7s/s  cov %s\n' "$name" "${runs:-?}" "${rate:-?}" "${cov:-?}"
  else
    printf 'fuzz %-18s FAIL  (log: %s)\n' "$name" "$log"
    tail -n 60 "$log"
    failed=1
  fi
done
exit "$failed"
