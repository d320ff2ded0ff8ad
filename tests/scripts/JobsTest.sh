#!/usr/bin/env bash
# The build scripts' job count (cores, free memory, at least one, BOPPER_JOBS) and the one line
# said when the compiler is killed, on fake meminfo files and a fake cmake.
set -uo pipefail
. "$(dirname "$0")/../../scripts/jobs.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
expect() {  # expect WHAT WANTED GOT
  if [ "$2" != "$3" ]; then echo "FAIL $1: wanted '$2', got '$3'"; failed=1; fi
}
meminfo() { printf 'MemTotal:       65000000 kB\nMemFree:          100000 kB\nMemAvailable: %10s kB\n' "$1" >"$work/meminfo"; }

unset BOPPER_JOBS
# MemAvailable (kB), MB a job, cores -> jobs
while read -r availableKb perJob cores wanted; do
  meminfo "$availableKb"
  expect "$availableKb kB, $perJob MB a job, $cores cores" "$wanted" "$(BopperJobs "$perJob" "$work/meminfo" "$cores")"
done <<'TABLE'
33554432 1536 8 8
4718592 1536 8 3
4718592 2560 8 1
500000 1536 8 1
0 1536 4 1
TABLE
printf 'MemTotal: 1000 kB\n' >"$work/meminfo"
expect "no MemAvailable line: the cores" 6 "$(BopperJobs 1536 "$work/meminfo" 6)"
expect "BOPPER_JOBS stands" 2 "$(BOPPER_JOBS=2 BopperJobs 1536 "$work/meminfo" 6)"

# A fake cmake that records its arguments and fails as a compiler killed for memory does.
mkdir "$work/bin"
cat >"$work/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >"$FAKE_ARGS"
echo "c++: fatal error: Killed signal terminated program cc1plus"
echo "ninja: build stopped: subcommand failed."
exit 1
FAKE
chmod +x "$work/bin/cmake"
export FAKE_ARGS="$work/args"
PATH="$work/bin:$PATH" BOPPER_JOBS=4 BopperBuild build 1536 bopper >/dev/null 2>"$work/err"
expect "the build's status" 1 "$?"
expect "the job count passed" "--build build -- -j4 bopper" "$(cat "$work/args")"
expect "one line on stderr" 1 "$(wc -l <"$work/err")"
grep -q "BOPPER_JOBS=2 ./scripts/run.sh" "$work/err" || { echo "FAIL the retry line: $(cat "$work/err")"; failed=1; }
PATH="$work/bin:$PATH" BopperBuild build 1536 -j3 >/dev/null 2>&1
expect "the caller's own -j" "--build build -- -j3" "$(cat "$work/args")"
exit "$failed"
