#!/usr/bin/env bash
# The clock benchmark: the song clock against the sound server's own playback position, on SDL's
# output (the path the game took before it had its own stream) and on the game's own stream on
# the server, at several buffer sizes, idle and under load, in one run.
#
#   bench/clock/run.sh [--seconds S] [--buffers "256 512 1024"] [--loads "0 8"] [--build DIR]
#
# It starts a PulseAudio server of its own (as the user running it, with its own runtime, config
# and home folders, one null sink, no system configuration, scheduled as a desktop's server is:
# real-time where the system lets the user have it) and, for the loaded cases, N busy
# processes; it stops all of them when it ends, fails or is interrupted. Each case lasts S seconds
# (default 60) plus start-up; the table is printed to stdout, one row per output and case.
set -euo pipefail

seconds=60
buffers="256 512 1024"
loads="0 8"
build="$(cd "$(dirname "$0")/../.." && pwd)/build"
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --buffers) buffers="$2"; shift 2 ;;
    --loads) loads="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    *) echo "usage: $0 [--seconds S] [--buffers \"256 512 1024\"] [--loads \"0 8\"] [--build DIR]" >&2; exit 2 ;;
  esac
done
probe="$build/bench/clock/bopper_clock_probe"
[ -x "$probe" ] || { echo "run.sh: $probe is not built (cmake --build $build --target bopper_clock_probe)" >&2; exit 1; }
command -v pulseaudio >/dev/null || { echo "run.sh: the pulseaudio program is not installed" >&2; exit 1; }

folder="$(mktemp -d "${TMPDIR:-/tmp}/bopper-clock-bench-XXXXXX")"
server_pid=""
load_pids=()
stop_loads() {
  for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  load_pids=()
}
cleanup() {
  stop_loads
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The server ends by itself after the whole run's time in any case.
cases=$(( $(echo $buffers | wc -w) * $(echo $loads | wc -w) * 2 ))
limit=$(( cases * (${seconds%.*} + 15) + 60 ))
mkdir -p "$folder/config/pulse" "$folder/run"
: >"$folder/config/pulse/daemon.conf"
: >"$folder/config/pulse/client.conf"
HOME="$folder" XDG_CONFIG_HOME="$folder/config" XDG_RUNTIME_DIR="$folder/run" PULSE_SERVER= \
  timeout "$limit" pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
  --log-target=stderr --log-level=error \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$folder/native" \
  -L "module-null-sink sink_name=bench rate=44100" 2>"$folder/server.log" &
server_pid=$!
for _ in $(seq 200); do [ -S "$folder/native" ] && break; sleep 0.05; done
[ -S "$folder/native" ] || { echo "run.sh: the server did not start: $(cat "$folder/server.log")" >&2; exit 1; }
sleep 0.2
address="unix:$folder/native"
export PULSE_CLIENTCONFIG="$folder/config/pulse/client.conf"

echo "# clock benchmark: $seconds s a case, $(nproc) cores, $(pulseaudio --version)"
"$probe" --header
for load in $loads; do
  for ((i = 0; i < load; i++)); do
    ( exec timeout "$limit" sh -c 'while :; do :; done' ) &
    load_pids+=($!)
  done
  label="idle"; [ "$load" -gt 0 ] && label="$load busy"
  for buffer in $buffers; do
    for output in sdl pulse; do
      "$probe" --output "$output" --buffer "$buffer" --seconds "$seconds" --server "$address" --label "$label" ||
        echo "| $output | $buffer | $label | (the probe failed) |"
    done
  done
  stop_loads
done
