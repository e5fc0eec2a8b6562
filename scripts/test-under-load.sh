#!/usr/bin/env bash
# Runs the desktop tests once, with no retry, while stress-ng keeps every
# core busy, and prints what it measured:
#   scripts/test-under-load.sh [CTEST ARGS...]    e.g. -R Insertion
#   scripts/test-under-load.sh --wayland[=sway|mutter] [CTEST ARGS...]
#                                                 the Wayland desktop's tests
#                                                 (label "wayland", or "gnome"
#                                                 for mutter)
# Every core is the cores this process may run on: under
# `taskset -c 0-7` the load and the tests share those eight.
# Not part of CI. It installs stress-ng (Debian) for itself when missing and
# builds build/ first.
set -euo pipefail
cd "$(dirname "$0")/.."

desktop=() label=desktop
case "${1:-}" in
  --wayland | --wayland=sway) desktop=(--wayland=sway) label=wayland; shift ;;
  --wayland=mutter) desktop=(--wayland=mutter) label=gnome; shift ;;
esac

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

# Run by root, the Wayland desktop and its tests run as an unprivileged user,
# to whom ctest's log folder is lent for the run (as scripts/test.sh does).
lend=""
if [ "$(id -u)" -eq 0 ] && [ ${#desktop[@]} -gt 0 ]; then
  lend=$(scripts/desktop/desktop-user.sh)
  ctest --test-dir "$BUILD_DIR" -N -L "$label" >/dev/null
  mkdir -p "$BUILD_DIR/Testing/Temporary"
  chown -R "$lend" "$BUILD_DIR/Testing"
fi
started=$(date +%s)
status=0
scripts/with-desktop.sh "${desktop[@]}" ctest --test-dir "$BUILD_DIR" --output-on-failure -L "$label" "$@" ||
  status=$?
if [ -n "$lend" ]; then chown -R root: "$BUILD_DIR/Testing"; fi
elapsed=$(( $(date +%s) - started ))
read -r load1 load5 _ < /proc/loadavg
failed=$(grep -c . "$BUILD_DIR/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
[ "$status" -eq 0 ] && failed=0
echo "test-under-load: stress-ng --cpu $cores; desktop tests (label $label) took ${elapsed}s; load average $load1 (1 min) $load5 (5 min); ${failed:-0} failed, no retry"
exit "$status"
