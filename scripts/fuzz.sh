#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/, runs them (all, or the one named) for SECONDS each (60 by default), seeded from
# the project's own files, and prints one line per target with its executions and findings. Every
# reproducer found is kept as fuzz/regressions/<target>/<sha1>, which the tests replay.
#   ./scripts/fuzz.sh [TARGET] [SECONDS]
# Targets: chart match simulation_inputs templates remote_config variables settings error_response
# service_configurations audio_bytes location_reply tsv config_asset content_cache user_data.
# FUZZ_JOBS sets the parallel fuzzing jobs per target (1 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

all=(chart match simulation_inputs templates remote_config variables settings error_response service_configurations
  audio_bytes location_reply tsv config_asset content_cache user_data)
targets=("${all[@]}")
seconds=60
if [ $# -ge 1 ] && [[ "$1" =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
if [ $# -ge 1 ]; then
  [[ " ${all[*]} " == *" $1 "* ]] || { echo "fuzz: unknown target '$1' (${all[*]})" >&2; exit 2; }
  targets=("$1")
  seconds=${2:-$seconds}
fi
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "fuzz: SECONDS must be a whole number above 0" >&2; exit 2; }

./scripts/setup.sh clang libclang-rt-14-dev

flags="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
if [ ! -f build-fuzz/build.ninja ]; then
  echo "fuzz: configuring build-fuzz/" >&2
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DBOPPER_FUZZ=ON -DBOPPER_TESTS=OFF -DBOPPER_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" >/dev/null
fi
echo "fuzz: building ${targets[*]}" >&2
if ! cmake --build build-fuzz --target "${targets[@]/#/fuzz_}" -- -j"$(nproc)" >build-fuzz/last-build.log 2>&1; then
  grep -E "error|FAILED" build-fuzz/last-build.log | head -20 >&2
  echo "fuzz: the build failed (build-fuzz/last-build.log)" >&2
  exit 1
fi

# Everything the run makes lives in one scratch folder (in memory where there is one): the seed
# corpora, the findings and the targets' own temporary files.
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/bopper-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT

seed() {  # seed TARGET FILES...: copies the files that exist into the target's corpus
  local corpus="$work/$1/corpus"; shift
  local f
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$corpus/$(sha1sum < "$f" | cut -c1-40)"; done
  return 0
}
seed_text() {  # seed_text TARGET TEXT: one corpus entry with that text
  printf '%b' "$2" > "$work/$1/corpus/text-$(printf '%s' "$2" | sha1sum | cut -c1-12)"
}

shopt -s nullglob globstar
status=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/corpus" "$work/$t/findings" "$work/$t/tmp"
  case $t in
    chart|match)
      seed "$t" assets/SongData/*.json tests/fixtures/charts/*.json tests/fixtures/matches/*.json build/generated/SongData/*.json
      if [ "$t" = match ]; then  # charts with the presses their tests play them with
        for pair in taps_normal:taps_inputs timing_normal:timing_inputs hold_normal:hold_kept hold_normal:hold_released; do
          chart=tests/fixtures/matches/${pair%%:*}.json presses=tests/fixtures/matches/${pair#*:}.txt
          [ -f "$chart" ] && [ -f "$presses" ] && { cat "$chart"; printf '\n#inputs\n'; cat "$presses"; } >"$work/$t/corpus/$pair"
        done
      fi ;;
    simulation_inputs)
      seed "$t" tests/fixtures/matches/*.txt
      seed_text "$t" '0.5\t0\tdown\n0.75\t0\tup\n# a comment\n1e-3\t3\tdown\n' ;;
    templates)
      seed "$t" assets/Character/*.json assets/Stage/*.json assets/Arrows/*.json tests/fixtures/templates/**/*.json \
        tests/fixtures/stage/**/*.json tests/fixtures/resources/**/*.json ;;
    remote_config)
      seed "$t" assets/configs/*.json ;;
    variables)
      seed "$t" assets/configs/*.json tests/fixtures/charts/*.json
      for v in 42 -2147483648 1.5e3 -0 true FALSE 1 '"text"' '{}' '{"bpm":120}' null; do seed_text "$t" "$v"; done ;;
    settings)
      seed_text "$t" 'D\nDPadLeft\nLeft\nX\nF\nDPadDown\nDown\nA\ni512\ni1\nr1.0\nbblob\n'
      seed_text "$t" 'Escape\nBack\nNone\nNone\ni-1\nr1e300\nDigit1\nF11\n' ;;
    error_response)
      seed "$t" tests/fixtures/sdk/*.json ;;
    service_configurations)
      seed "$t" assets/ServiceConfigurations.json tests/fixtures/sdk/service_configurations*.json
      seed_text "$t" '{"configs":[{"name":"corironsource","enable":false},{"name":"CorIronSource","enable":true}]}'
      seed_text "$t" '{"configs":[{"name":"CorAppsflyers"},{"name":"","enable":false},{}]}'
      seed_text "$t" '{"configs":null}' ;;
    audio_bytes)
      seed "$t" tests/fixtures/audio/* ;;
    location_reply)
      seed "$t" tests/fixtures/services/location_reply*.json
      seed_text "$t" '{"location":{"country":"FR"}}'
      seed_text "$t" '{"ip":"203.0.113.9","location":{"country":"jp","region":"13","city":"Tokyo"}}'
      seed_text "$t" '{"location":{"country":"France"}}'
      seed_text "$t" '{"location":{"country":null}}'
      seed_text "$t" '<html>\x1b[31mBad Gateway</html>\n' ;;
    tsv)
      seed "$t" tests/fixtures/tsv/*
      seed_text "$t" 'a\tb\r\n\r\n1,000\t12.0\t-1.5e3\tT\t#FF8800\tTSV2\t1,2,3\n' ;;
    config_asset)
      seed "$t" tests/fixtures/config/*
      seed_text "$t" 'count\t3\r\nspeed\t1.5\r\nflag\tTRUE\r\ntitle\t A title \r\nwaves\t[1,2,3]\r\nnames\t["a","b"]\r\n' ;;
    content_cache)
      seed "$t" tests/fixtures/loader/*
      seed_text "$t" '{"files":[{"id":"../../x","version":-1},{"id":"a","version":2147483647,"size":0},{"id":"a","version":1}]}'
      seed_text "$t" '{"files":[]}' ;;
    user_data)
      seed "$t" tests/fixtures/framework/*.json
      seed_text "$t" '{"diamond":-5,"inventory":null,"userLevelData":{"level":2147483647}}'
      seed_text "$t" '{"playedSongs":[{"id":"a","stars":1e9}]}' ;;
  esac
  dict=()
  case $t in chart|match|templates|remote_config|variables|error_response|service_configurations|location_reply|content_cache|user_data) dict=(-dict="$PWD/fuzz/json.dict") ;; esac
  [ -d "fuzz/regressions/$t" ] || mkdir -p "fuzz/regressions/$t"
  log="$work/$t/log"
  echo "fuzz: running $t for ${seconds} s" >&2
  # Fork mode goes on after a finding; memory and time limits make a runaway input a finding too.
  set +e
  (cd "$work/$t" && TMPDIR="$work/$t/tmp" \
    ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1:${ASAN_OPTIONS:-}" \
    UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}" \
    "$OLDPWD/build-fuzz/fuzz/fuzz_$t" -fork="${FUZZ_JOBS:-1}" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      -max_len=200000 -rss_limit_mb=2048 -malloc_limit_mb=2048 -timeout=10 -max_total_time="$seconds" \
      -artifact_prefix="$work/$t/findings/" -print_final_stats=1 "${dict[@]}" \
      corpus "$OLDPWD/fuzz/regressions/$t") >"$log" 2>&1
  set -e

  # Executions: the last progress line of fork mode ("#N: cov: ... exec/s N ...").
  runs=$( (grep -aoE '#[0-9]+: cov' "$log" || true) | tail -1 | grep -oE '[0-9]+' || true); runs=${runs:-0}
  rate=$((runs / seconds))
  # Findings by kind (crash, leak, oom, timeout, slow-unit), each kept once under its hash.
  found=0
  declare -A kinds=()
  for f in "$work/$t/findings"/*; do
    [ -f "$f" ] || continue
    hash=$(sha1sum < "$f" | cut -c1-40)
    [ -f "fuzz/regressions/$t/$hash" ] && continue
    cp "$f" "fuzz/regressions/$t/$hash"
    found=$((found + 1))
    kind=$(basename "$f" | sed 's/-[0-9a-f]*$//')
    kinds[$kind]=$(( ${kinds[$kind]:-0} + 1 ))
  done
  summary=""
  for kind in "${!kinds[@]}"; do summary="$summary, $kind ${kinds[$kind]}"; done
  unset kinds
  [ "$found" -gt 0 ] && status=1
  echo "fuzz: $t: $runs runs in ${seconds} s (${rate}/s), $found new finding(s)${summary:+ (${summary#, })}${summary:+ in fuzz/regressions/$t/}"
done
exit $status
