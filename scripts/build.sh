#!/usr/bin/env bash
# Configures (once) and builds everything into build/, as many jobs at once as the cores and the
# free memory allow.
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/setup.sh"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# About 1.5 GB a job; a -j among the arguments (or BOPPER_JOBS) sets the count instead.
. ./scripts/jobs.sh
BopperBuild build 1536 "$@"
