# jobs.sh: how many build jobs this machine can take now, sourced by build.sh and test.sh.
# One job per core, but no more than the free memory holds (MemAvailable in /proc/meminfo, at a
# given size per job), and always at least one: a compiler killed for memory stops the whole build.
# BOPPER_JOBS, when set, is the count as it stands.

# BopperJobs MB_PER_JOB [MEMINFO_FILE] [CORES]: prints the job count.
BopperJobs() {
  local perJob="$1" meminfo="${2:-/proc/meminfo}" cores="${3:-$(nproc)}"
  if [ -n "${BOPPER_JOBS:-}" ]; then echo "$BOPPER_JOBS"; return; fi
  local availableKb
  availableKb="$(awk '/^MemAvailable:/ {print $2; exit}' "$meminfo" 2>/dev/null || true)"
  local jobs="$cores"
  if [ -n "$availableKb" ]; then
    local byMemory=$((availableKb / 1024 / perJob))
    [ "$byMemory" -lt "$jobs" ] && jobs="$byMemory"
  fi
  [ "$jobs" -lt 1 ] && jobs=1
  echo "$jobs"
}

# BopperBuild FOLDER MB_PER_JOB [NINJA ARGS...]: builds FOLDER, sized by BopperJobs unless the
# arguments carry their own -j; a compiler killed on the way is said in one line with the retry.
BopperBuild() {
  local folder="$1" perJob="$2"
  shift 2
  local jobArgs=()
  local arg ownJobs=0
  for arg in "$@"; do case "$arg" in -j*) ownJobs=1 ;; esac; done
  local jobs=""
  if [ "$ownJobs" = 0 ]; then
    jobs="$(BopperJobs "$perJob")"
    jobArgs=(-j"$jobs")
  fi
  local log status=0
  log="$(mktemp)"
  # Under the callers' pipefail the status is the build's, not tee's.
  cmake --build "$folder" -- "${jobArgs[@]}" "$@" 2>&1 | tee "$log" || status=$?
  if [ "$status" != 0 ] && grep -q "Killed signal terminated program" "$log"; then
    local fewer=$(( ${jobs:-2} / 2 ))
    [ "$fewer" -lt 1 ] && fewer=1
    echo "build: the compiler was killed, most likely for want of memory (${jobs:-the given} jobs at once); retry with fewer jobs, e.g. BOPPER_JOBS=$fewer ./scripts/run.sh (or ./scripts/test.sh)" >&2
  fi
  rm -f "$log"
  return "$status"
}
