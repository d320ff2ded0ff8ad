#!/usr/bin/env bash
# Sets up, builds and runs bopper with the given arguments; with none, the main job:
# the summary of the sample chart.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null
if [ $# -eq 0 ]; then
  set -- check-chart assets/SongData/Sample_normal.json
fi
exec build/src/app/bopper "$@"
