#!/usr/bin/env bash
# Takes the pictures of the main window's pages and of the settings box's
# panes from the running program on a private test desktop, at the window's
# default size, over two weeks of dictations, and writes them into docs/
# (or the folder given): main-window-<page>.png, main-window-settings.png
# and settings-<pane>.png, each page also at the window's smallest size
# (main-window-smallest-<page>.png). Needs the build (scripts/build.sh) and
# pocketsphinx-testdata.
# Also: main-window-home-word-goal.png and main-window-insights-word-goal.png
# (after the daily goal changes to 500 words), history-window.png, the
# custom kind editor over the Kinds page (custom-kind-editor.png and, with a
# refused rule, custom-kind-editor-problem.png), the re-clean lab's results
# on the History page (main-window-history-lab.png), and the
# pill over a real dictation: pill-listening.png, pill-writing.png (the last
# frame while it writes the recording down), pill-done.png, and with the test microphone
# suspended pill-microphone-silent-held.png (the key still held) and
# pill-microphone-silent.png (after key-up).
#   scripts/screenshots.sh [FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${BUILD_DIR:-$root/build}
out=$(mkdir -p "${1:-$root/docs}" && cd "${1:-$root/docs}" && pwd)
tests="$build/ZudavavozIze/ZudavavozIzeDesktopTests"
[ -x "$tests" ] || { echo "screenshots: $tests is missing (run scripts/build.sh)" >&2; exit 1; }
QUILLOTTE_SCREENSHOT_DIR="$out" "$here/with-desktop.sh" "$tests" --gtest_filter='Screenshots.*'

# The voice course's level list, at the window's default and smallest size,
# at its top and scrolled to its last level: voice-levels[-smallest]-top.png
# and voice-levels[-smallest]-end.png.
QUILLOTTE_SCREENSHOT_DIR="$out" "$here/with-desktop.sh" "$tests" --gtest_filter='VoiceLevelList.*'

# A sentence of the short set read out first (voice-session-hearing.png),
# then recorded with the level line following the microphone
# (voice-session-recording.png). Needs espeak-ng.
QUILLOTTE_SCREENSHOT_DIR="$out" "$here/with-desktop.sh" "$tests" --gtest_filter='VoiceCourse.TheSentenceReadOut*'

# Insights over a few days at the window's default and smallest size:
# main-window-insights-few-days.png and main-window-insights-smallest.png.
QUILLOTTE_SCREENSHOT_DIR="$out" "$here/with-desktop.sh" "$tests" \
  --gtest_filter='InsightsInTheApplication.TheHeatMapShowsTodaysSquareAtTheDefaultAndTheSmallestSize'

# Pages left open while dictations are made and everything is erased:
# main-window-history-followed.png, main-window-insights-followed.png and
# main-window-home-followed.png (each after a dictation made while it was
# showing) and history-window-insights-erased.png (its Insights section
# during the erase).
QUILLOTTE_SCREENSHOT_DIR="$out" "$here/with-desktop.sh" "$tests" \
  --gtest_filter='PagesFollowInTheApplication.*'
