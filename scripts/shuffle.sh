#!/usr/bin/env bash
# Runs every GoogleTest program of a build once, all its cases in one process in a shuffled
# order, the programs side by side; a case that passes only alone or only after another fails
# here. One seed for the whole run, printed with the line that replays a program's order.
# Exits non-zero when a program fails, crashes or runs out of time; its log is printed.
#   scripts/shuffle.sh [BUILD_DIR]     (default build/release, already built)
# SHUFFLE_SEED fixes the seed, 1 to 99999 (CI sets it, so a run there is repeatable); without
# it the seed is drawn. SHUFFLE_TIMEOUT bounds each program in seconds (default 600);
# SHUFFLE_JOBS is how many programs run at once (default: half the cores).
#
# test_e2e runs only its in-process suites: its other cases start the client, the servers and
# robot clients as programs of their own and take about ten minutes in one process; ctest runs
# them one a process in any case.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
list="$build/tests/gtest-programs.txt"
seed="${SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}"
limit="${SHUFFLE_TIMEOUT:-600}"
# Half the cores: several programs start servers and clients of their own.
jobs="${SHUFFLE_JOBS:-$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))}"
work="$build/shuffle"

declare -A filters=(
  [test_e2e]="ScreenListTest.*:CompositionRootTest.*"
)

if [ ! -s "$list" ]; then
  echo "shuffle: no test programs listed in $list (configure and build first)"
  exit 1
fi
if ! [[ "$seed" =~ ^[0-9]+$ ]] || [ "$seed" -lt 1 ] || [ "$seed" -gt 99999 ]; then
  echo "shuffle: SHUFFLE_SEED must be 1 to 99999, not $seed"
  exit 2
fi
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
rm -rf "$work"
mkdir -p "$work"
echo "shuffle: seed $seed"

# Runs one program in the folder ctest runs it in; writes its log and "NAME RC SECONDS".
run_one() {
  local program="$1" name filter=()
  name="$(basename "$program")"
  if [ -n "${filters[$name]:-}" ]; then filter=("--gtest_filter=${filters[$name]}"); fi
  local start=$SECONDS rc=0
  (cd "$(dirname "$program")" &&
    timeout --kill-after=10 "$limit" "$program" --gtest_shuffle --gtest_random_seed="$seed" \
      "${filter[@]}") >"$work/$name.log" 2>&1 || rc=$?
  echo "$name $rc $((SECONDS - start))" >"$work/$name.result"
}
mapfile -t programs < <(grep -v '^$' "$list")
for program in "${programs[@]}"; do
  if [ ! -x "$program" ]; then
    echo "shuffle: $program is not built"
    exit 1
  fi
done
started=$SECONDS
for program in "${programs[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$program" &
done
wait

# Prints each failed case from its start to its verdict, and the case running at a crash.
failures() {
  awk '/^\[ RUN/ { text = $0; next }
       { text = text "\n" $0 }
       /^\[  FAILED  \].*\([0-9]+ ms\)$/ { print text; text = "" }
       /^\[==========\] .* ran\./ { ended = 1 }
       END { if (!ended) print text }' "$1"
}

failed=0
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  read -r _ rc seconds <"$work/$name.result"
  if [ "$rc" -eq 0 ]; then
    echo "shuffle: $name passed (${seconds}s)"
    continue
  fi
  failed=1
  case "$rc" in
    124 | 137) what="ran out of its ${limit}s" ;;
    *) what="failed (exit $rc)" ;;
  esac
  echo "shuffle: $name $what after ${seconds}s; its failed cases (whole log: $work/$name.log):"
  failures "$work/$name.log"
  only=""
  if [ -n "${filters[$name]:-}" ]; then only=" --gtest_filter='${filters[$name]}'"; fi
  echo "shuffle: replay with (cd $(dirname "$program") && $program --gtest_shuffle" \
    "--gtest_random_seed=$seed$only)"
done
echo "shuffle: ${#programs[@]} programs in $((SECONDS - started))s, seed $seed"
exit "$failed"
