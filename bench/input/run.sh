#!/usr/bin/env bash
# bench/input/run.sh: how far the judge's song time of a press is from the song time the press was
# really made at, in a window under Xvfb, with the sound on a PulseAudio null sink (so the song clock
# is the sound card's), the presses sent through XTEST by xtest_press.py and measured by analyse.py.
#
# Each mode plays the same song once with the same presses (offsets within 60 ms of the notes):
#   rule          the game's rule: a press is judged at the frame's song time
#   event         judge.atEventTime, the X server's time of each event
#   event-sdl     judge.atEventTime, SDL's timestamps, pumped often while a frame waits
#   event-frame   judge.atEventTime, SDL's timestamps, pumped once a frame
#
# Usage: bench/input/run.sh [BUILD_DIR]   (environment: DISPLAY_NUMBER=59, SONG=Hexline,
#        DIFFICULTY=normal, MODES="rule event event-sdl event-frame", WIDTH=1280, HEIGHT=720,
#        OUT=a fresh temporary folder)
# Prints a table: presses, mean/p95/max of |judged - true| and the signed mean in ms, then the same
# of the event's stamp against the press's clock time (judged at the frame, the stamp is unused).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
bopper=$build/src/app/bopper
number=${DISPLAY_NUMBER:-59}
song=${SONG:-Hexline}
difficulty=${DIFFICULTY:-normal}
modes=${MODES:-rule event event-sdl event-frame}
out=${OUT:-$(mktemp -d /tmp/bopper-input-bench.XXXXXX)}
chart=$build/generated/SongData/${song}_${difficulty}.json
[ -x "$bopper" ] || { echo "run.sh: no $bopper (build first)" >&2; exit 2; }
[ -f "$chart" ] || { echo "run.sh: no chart $chart" >&2; exit 2; }
mkdir -p "$out"

started=()
stop() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${started[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop EXIT

export DISPLAY=:$number
if [ ! -e /tmp/.X11-unix/X$number ]; then
  Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
  started+=($!)
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$number ] && break; sleep 0.1; done
  openbox >"$out/openbox.log" 2>&1 &
  started+=($!)
fi

# The sound server of this run only, on a null sink.
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d /tmp/bopper-input-pulse.XXXXXX)
pulseaudio -n --daemonize=no --exit-idle-time=-1 --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=bench" >"$out/pulse.log" 2>&1 &
started+=($!)
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
export SDL_AUDIODRIVER=pulseaudio

length=$(python3 -c "import json,sys; c=json.load(open(sys.argv[1])); c=c.get('song',c) if isinstance(c.get('song'),dict) else c; print(int(max(n[0] for s in c['notes'] for n in s.get('sectionNotes',[]))/1000)+25)" "$chart")

printf 'mode\tpresses\tmean\tp95\tmax\tsigned\tstamp mean\tstamp p95\tstamp max\tstamp signed\tsend ms\n'
for mode in $modes; do
  data=$out/$mode
  rm -rf "$data" && mkdir -p "$data"
  set_args=()
  env_args=()
  case $mode in
    rule) ;;
    event) set_args=(--set judge.atEventTime=1) ;;
    event-sdl) set_args=(--set judge.atEventTime=1); env_args=(BOPPER_INPUT_TIMES=sdl) ;;
    event-frame) set_args=(--set judge.atEventTime=1); env_args=(BOPPER_INPUT_TIMES=sdl BOPPER_INPUT_PUMP=frame) ;;
    *) echo "run.sh: unknown mode $mode" >&2; exit 2 ;;
  esac
  env "${env_args[@]}" BOPPER_TIMING_TRACE="$data/trace.tsv" "$bopper" play --song "$song" --difficulty "$difficulty" \
    --data-dir "$data/data" --width "${WIDTH:-1280}" --height "${HEIGHT:-720}" "${set_args[@]}" >"$data/game.log" 2>&1 &
  game=$!
  started+=($game)
  python3 "$here/xtest_press.py" "$chart" "$data/trace.tsv" "$data/sent.tsv" --display "$DISPLAY" &
  sender=$!
  # The song and its start-up; then the run is ended here (the results wait for a click).
  for _ in $(seq $((length * 10))); do kill -0 "$sender" 2>/dev/null || break; sleep 0.1; done
  kill "$sender" 2>/dev/null || true
  wait "$sender" 2>/dev/null || true
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  python3 "$here/analyse.py" "$data/trace.tsv" "$data/sent.tsv" "$mode"
  python3 "$here/analyse.py" "$data/trace.tsv" "$data/sent.tsv" "$mode (prompt)" --prompt 1
done
echo "(traces in $out)" >&2
