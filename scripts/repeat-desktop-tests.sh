#!/usr/bin/env bash
# Runs desktop tests again and again inside one private desktop, with no
# retry, and counts the runs in which any failed:
#   scripts/repeat-desktop-tests.sh [--wayland[=sway|mutter]] COUNT [CTEST ARGS...]
#   scripts/repeat-desktop-tests.sh 200 -R ARebuildWhileHeld
#   scripts/repeat-desktop-tests.sh --wayland 20 -R AtspiWorkspace
# Without --wayland the X11 desktop's tests (label "desktop"); with it the
# Wayland desktop's (label "wayland", or "gnome" for mutter). The build must
# exist (scripts/build.sh). The names of failed tests, with the run they
# failed in, go to standard output, and the time of each run; the output of
# a failed run stays in $BUILD_DIR/Testing/Temporary/repeat-run-N-failed.log.
# The exit status is 1 when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
desktop=() label=desktop
case "${1:-}" in
  --wayland | --wayland=sway) desktop=(--wayland=sway) label=wayland; shift ;;
  --wayland=mutter) desktop=(--wayland=mutter) label=gnome; shift ;;
esac
if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 [--wayland[=sway|mutter]] COUNT [CTEST ARGS...]" >&2
  exit 2
fi
BUILD_DIR=${BUILD_DIR:-build}
export BUILD_DIR

if [ "${QUILLOTTE_DESKTOP:-}" != "1" ]; then
  # Run by root, the Wayland desktop and its tests run as an unprivileged
  # user, to whom ctest's log folder is lent for the runs (as
  # scripts/test.sh does).
  lend=""
  if [ "$(id -u)" -eq 0 ] && [ ${#desktop[@]} -gt 0 ]; then
    lend=$(scripts/desktop/desktop-user.sh)
    ctest --test-dir "$BUILD_DIR" -N -L "$label" >/dev/null
    mkdir -p "$BUILD_DIR/Testing/Temporary"
    chown -R "$lend" "$BUILD_DIR/Testing"
  fi
  status=0
  QUILLOTTE_REPEAT_LABEL=$label scripts/with-desktop.sh "${desktop[@]}" "$0" "$@" || status=$?
  if [ -n "$lend" ]; then chown -R root: "$BUILD_DIR/Testing"; fi
  exit "$status"
fi

label=${QUILLOTTE_REPEAT_LABEL:-desktop}
count=$1
shift
failedRuns=0
# The last run's output, and that of each failed run, in ctest's log folder
# (the one the desktop's user may write to).
logs="$BUILD_DIR/Testing/Temporary"
mkdir -p "$logs"
started=$(date +%s)
for ((run = 1; run <= count; run++)); do
  runStarted=$(date +%s)
  runStatus=ok
  if ! ctest --test-dir "$BUILD_DIR" --output-on-failure -L "$label" "$@" >"$logs/repeat-run.log" 2>&1; then
    failedRuns=$((failedRuns + 1))
    runStatus=failed
    cut -d: -f2- "$BUILD_DIR/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | sed "s/^/run $run failed: /" || true
    cp "$logs/repeat-run.log" "$logs/repeat-run-$run-failed.log"
  fi
  read -r load1 _ < /proc/loadavg
  echo "run $run: $runStatus in $(( $(date +%s) - runStarted ))s, load average $load1"
done
echo "repeat-desktop-tests: $count runs in $(( $(date +%s) - started ))s, $failedRuns with a failure"
[ "$failedRuns" -eq 0 ]
