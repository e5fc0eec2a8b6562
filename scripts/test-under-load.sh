#!/usr/bin/env bash
# Runs the desktop tests once, with no retry, while stress-ng keeps every
# core busy, and prints what it measured:
#   scripts/test-under-load.sh [CTEST ARGS...]    e.g. -R Insertion
# Not part of CI. It installs stress-ng (Debian) for itself when missing and
# builds build/ first.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v stress-ng >/dev/null; then
  # Only this script needs it: a load to run the desktop tests beside.
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y --no-install-recommends stress-ng >/dev/null
  else
    sudo apt-get install -y --no-install-recommends stress-ng >/dev/null
  fi
fi
export BUILD_DIR=build
scripts/build.sh

cores=$(nproc)
stress-ng --cpu "$cores" --cpu-method matrixprod --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null || true; wait "$stress" 2>/dev/null || true' EXIT
# Let the load build up before the first test.
sleep 3

started=$(date +%s)
status=0
scripts/with-desktop.sh ctest --test-dir "$BUILD_DIR" --output-on-failure -L desktop "$@" || status=$?
elapsed=$(( $(date +%s) - started ))
read -r load1 load5 _ < /proc/loadavg
failed=$(grep -c . "$BUILD_DIR/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
[ "$status" -eq 0 ] && failed=0
echo "test-under-load: stress-ng --cpu $cores; desktop tests took ${elapsed}s; load average $load1 (1 min) $load5 (5 min); ${failed:-0} failed, no retry"
exit "$status"
