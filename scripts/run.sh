#!/usr/bin/env bash
# Installs what is needed, builds, and starts what exists so far.
# Until the desktop app is assembled this runs the dictation road on a
# recording: the recording (FILE.wav, or one of the recogniser's test
# recordings) goes through the capture conversion and the speech engine, and
# the rule-based clean-up prints the text that would be typed.
#   scripts/run.sh [FILE.wav] [--kind KIND]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=build scripts/build.sh
if [ -x build/ZudavavozIze/quillotte ]; then
  exec build/ZudavavozIze/quillotte "$@"
fi

recording=/usr/share/pocketsphinx/test/data/librivox/sense_and_sensibility_01_austen_64kb-0930.wav
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then recording=$1; shift; fi
kind=prose
if [ "${1:-}" = "--kind" ] && [ -n "${2:-}" ]; then kind=$2; fi

echo "dictating $recording" >&2
build/DictationSpeech/quillotte-transcribe "$recording" | build/DictationCleanup/quillotte-tidy --kind "$kind"
