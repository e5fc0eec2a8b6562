#!/usr/bin/env bash
# Makes the four sound cues in App/Resources/Sounds/ (committed; run again
# only to change them). Short, soft, 16-bit mono Core Audio Format (.caf) files made with sox.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/App/Resources/Sounds"
mkdir -p "$out"
common=(-r 22050 -c 1 -b 16)
# start: a rising pair of notes; stop: the same falling; done: a bright
# single chime; error: two low notes.
sox -n "${common[@]}" "$out/start.caf" synth 0.07 sine 660 synth 0.07 sine 880 : synth 0.09 sine 990 fade q 0.005 0.16 0.06 gain -6
sox -n "${common[@]}" "$out/stop.caf" synth 0.07 sine 880 : synth 0.09 sine 660 fade q 0.005 0.16 0.06 gain -6
sox -n "${common[@]}" "$out/done.caf" synth 0.18 sine 1320 sine 1980 remix - fade q 0.005 0.18 0.12 gain -9
sox -n "${common[@]}" "$out/error.caf" synth 0.1 triangle 220 : synth 0.14 triangle 185 fade q 0.005 0.24 0.08 gain -8
