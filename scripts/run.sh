#!/usr/bin/env bash
# Sets up, builds and runs bopper with the given arguments; with none, the game itself: the
# Tutorial in a window, or headless with autoplay when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the game and the content it plays (not the tests or benchmarks), with the build's
# progress on stderr.
[ -f build/build.ninja ] || echo "run: configuring and building bopper into build/ (the first build takes a few minutes)" >&2
./scripts/build.sh bopper >&2
exec build/src/app/bopper "$@"
