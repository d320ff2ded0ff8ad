#!/usr/bin/env bash
# Sets up, builds and runs bopper with the given arguments; with none, the game itself: the
# Tutorial in a window, or headless with autoplay when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh >/dev/null
exec build/src/app/bopper "$@"
