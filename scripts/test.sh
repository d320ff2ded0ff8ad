#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize first, the same suite is built into
# build-sanitize/ under AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer (float
# casts and float division by zero too) and run there; any report fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--sanitize" ]; then
  ./scripts/build.sh
  exec ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
fi
shift

./scripts/setup.sh
sanitizers=address,undefined,float-cast-overflow,float-divide-by-zero
# The options hold for the build too: it runs the generators and lists the tests under the sanitizers.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_invalid_pointer_pairs=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Only leaks inside SDL's video drivers and libvorbis are let pass (see the file).
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
if [ ! -f build-sanitize/build.ninja ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOPPER_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" >/dev/null
fi
# The sanitized compiles take about 2.5 GB a job.
. ./scripts/jobs.sh
BopperBuild build-sanitize 2560
# Mesa's EGL and GL driver stay loaded (see the suppressions file); the sanitizer runtime comes first.
preload="$(gcc -print-file-name=libasan.so)"
for lib in /usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so; do
  [ -f "$lib" ] && preload="$preload $lib"
done
LD_PRELOAD="$preload" exec ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" "$@"
