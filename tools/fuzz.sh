#!/usr/bin/env bash
# Fuzzes the readers of outside bytes ("sound.dxg", the driver's scenarios)
# and the game played from any scenario. Builds the libFuzzer targets with
# clang (AddressSanitizer and UBSan on), replays every input kept in
# fuzz/regressions/, then runs each target for SECONDS (all at once) from
# its seeds in fuzz/corpus/.
#   tools/fuzz.sh [SECONDS]     default 25
# Fails on any crash, leak, hang (10 s an input) or 2 GB of memory; the
# input that did it is left in build-fuzz/ (copy it to fuzz/regressions/
# once the fault is mended: the normal build's FuzzInputs tests replay it).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
targets=(sound_dxg scenario scenario_runner)
# Seeds of each target, and the longest input it is given: long enough for
# five minutes of the slowest sound and for a scenario line past the
# longest one allowed; the runner plays at most 60 frames of any input.
declare -A seeds=([sound_dxg]=sound_dxg [scenario]=scenario [scenario_runner]=scenario)
declare -A max_len=([sound_dxg]=1048576 [scenario]=131072 [scenario_runner]=16384)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DREVERISCAPE_FUZZ=ON -DREVERISCAPE_SANITIZE=address,undefined >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target $(printf 'reveriscape_%s_fuzz ' "${targets[@]}")

pids=()
for t in "${targets[@]}"; do
  binary=build-fuzz/fuzz/reveriscape_${t}_fuzz
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    "$binary" fuzz/regressions/"$t"/* >build-fuzz/"$t"-regressions.log 2>&1 ||
      { cat build-fuzz/"$t"-regressions.log; echo "fuzz: a kept $t input fails again"; exit 1; }
  fi
  work=build-fuzz/corpus/$t
  mkdir -p "$work"
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -max_len="${max_len[$t]}" -artifact_prefix=build-fuzz/"$t"- "$work" fuzz/corpus/"${seeds[$t]}" \
    >build-fuzz/"$t".log 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' build-fuzz/"$t".log |
      grep -o '[0-9]*$') inputs in ${seconds} s, no fault"
  else
    tail -40 build-fuzz/"$t".log
    echo "fuzz $t: FAULT, see build-fuzz/$t.log and build-fuzz/$t-*"
    status=1
  fi
done
exit $status
