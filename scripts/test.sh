#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
#   scripts/test.sh             the whole suite (unit tests, then the desktop tests
#                               inside scripts/with-desktop.sh)
#   scripts/test.sh --sanitize  the same under AddressSanitizer and UBSan (build-sanitize/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-sanitize
  scripts/build.sh -DQUILLOTTE_SANITIZE=ON -DQUILLOTTE_BENCHMARKS=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
else
  export BUILD_DIR=build
  scripts/build.sh
fi

# Unit tests need no desktop; the desktop tests (label "desktop") run the
# real X11, accessibility and PulseAudio backends inside a private headless
# desktop, one executable at a time. A desktop test that fails is run again,
# up to three times in all: the accessibility bus now and then leaves a call
# to a test window that just started unanswered until it times out, which
# says nothing about our code; a real fault fails every time.
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -LE desktop || status=$?
scripts/with-desktop.sh ctest --test-dir "$BUILD_DIR" --output-on-failure -L desktop --repeat until-pass:3 || status=$?
exit "$status"
