#!/usr/bin/env bash
# Runs desktop tests again and again inside one private desktop, with no
# retry, and counts the runs in which any failed:
#   scripts/repeat-desktop-tests.sh COUNT [CTEST ARGS...]
#   scripts/repeat-desktop-tests.sh 200 -R ARebuildWhileHeld
# The build must exist (scripts/build.sh). The names of failed tests, with
# the run they failed in, go to standard output; the exit status is 1 when
# any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 COUNT [CTEST ARGS...]" >&2
  exit 2
fi
BUILD_DIR=${BUILD_DIR:-build}

if [ "${QUILLOTTE_DESKTOP:-}" != "1" ]; then
  exec scripts/with-desktop.sh "$0" "$@"
fi

count=$1
shift
failedRuns=0
started=$(date +%s)
for ((run = 1; run <= count; run++)); do
  if ! ctest --test-dir "$BUILD_DIR" --output-on-failure -L desktop "$@" >"$BUILD_DIR/repeat-run.log" 2>&1; then
    failedRuns=$((failedRuns + 1))
    cut -d: -f2- "$BUILD_DIR/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | sed "s/^/run $run failed: /" || true
    cp "$BUILD_DIR/repeat-run.log" "$BUILD_DIR/repeat-run-$run-failed.log"
  fi
done
echo "repeat-desktop-tests: $count runs in $(( $(date +%s) - started ))s, $failedRuns with a failure"
[ "$failedRuns" -eq 0 ]
