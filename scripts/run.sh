#!/usr/bin/env bash
# Installs what is needed, builds, and starts Quillotte.
#   scripts/run.sh                      the application, in the desktop's tray:
#                                       hold the trigger (right Alt), speak, let go
#   scripts/run.sh FILE.wav [--kind KIND] [--engine ID]
#                                       dictates the recording through the same
#                                       objects and prints the text that would be
#                                       typed (quillotte --dictate-file FILE --print)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=build scripts/build.sh

if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  recording=$1
  shift
  echo "dictating $recording" >&2
  exec build/ZudavavozIze/quillotte --dictate-file "$recording" --print "$@"
fi
exec build/ZudavavozIze/quillotte "$@"
