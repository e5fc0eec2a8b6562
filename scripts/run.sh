#!/usr/bin/env bash
# Installs what is needed, builds, and starts Quillotte.
#   scripts/run.sh                      the application, in the desktop's tray:
#                                       hold the trigger (right Alt), speak, let go
#   scripts/run.sh FILE.wav [--kind KIND] [--engine ID]
#                                       dictates the recording through the same
#                                       objects and prints the text that would be
#                                       typed (quillotte --dictate-file FILE --print)
# Options and FILE go in any order. Installing and building report on standard
# error, so standard output holds only the dictated text.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF'
usage: scripts/run.sh                                  start Quillotte in the tray
       scripts/run.sh FILE.wav [--kind KIND] [--engine ID]
                                                       dictate a recording and print the text
  --kind KIND   the writing kind of the dictation, such as email or codeAndTerminal
  --engine ID   the speech engine for that run, such as pocketsphinx or whisper
  -h, --help    this text
EOF
}

fail() {
  echo "run.sh: $1" >&2
  usage >&2
  exit 2
}

recording=
options=()
while [ $# -gt 0 ]; do
  case $1 in
    -h|--help) usage; exit 0 ;;
    --kind|--engine)
      if [ $# -lt 2 ] || [ -z "$2" ] || [ "${2#--}" != "$2" ]; then fail "$1 needs a value"; fi
      options+=("$1" "$2")
      shift 2 ;;
    --kind=*|--engine=*) options+=("${1%%=*}" "${1#*=}"); shift ;;
    -*) fail "unknown option $1" ;;
    *)
      if [ -n "$recording" ]; then fail "only one recording at a time; $1 is a second one after $recording"; fi
      recording=$1
      shift ;;
  esac
done
if [ -z "$recording" ] && [ ${#options[@]} -gt 0 ]; then fail "${options[0]} applies only to a recording (FILE.wav)"; fi
if [ -n "$recording" ] && [ ! -f "$recording" ]; then fail "no such recording: $recording"; fi

{
  scripts/install-deps.sh
  BUILD_DIR=build BUILD_TARGETS=quillotte scripts/build.sh
} >&2

if [ -n "$recording" ]; then
  echo "dictating $recording" >&2
  exec build/ZudavavozIze/quillotte --dictate-file "$recording" --print "${options[@]}"
fi
exec build/ZudavavozIze/quillotte
