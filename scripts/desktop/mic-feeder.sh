#!/usr/bin/env bash
# Feeds a PulseAudio pipe source at real time:
#   mic-feeder.sh FIFO RATE CHANNELS DIR
# Writes 100 ms blocks of signed 16-bit little-endian silence, paced by the
# clock (the pipe source itself reads as fast as it is written). A WAV file
# moved into DIR/queue/ is converted to the FIFO's format and played at real
# time instead, then moved to DIR/played/. Started and stopped by
# with-desktop.sh.
set -euo pipefail

fifo=$1 rate=$2 channels=$3 dir=$4
block_bytes=$((rate * channels * 2 / 10))
block_us=100000

work=$(mktemp -d "${TMPDIR:-/tmp}/quillotte-mic.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 0' TERM INT
head -c "$block_bytes" /dev/zero >"$work/silence"

# Keeping the FIFO open for the feeder's life; the pipe source holds its
# own read end open, so writes never fail with a broken pipe.
exec 5>"$fifo"

now_us() { local t=${EPOCHREALTIME/./}; echo $((10#$t)); }
next=$(now_us)

pace() {
  next=$((next + block_us))
  local now
  now=$(now_us)
  local wait_us=$((next - now))
  if [ $wait_us -gt 0 ]; then
    sleep "$(printf '0.%06d' "$wait_us")"
  elif [ $wait_us -lt $((-10 * block_us)) ]; then
    # Far behind (the machine was stalled): start counting afresh instead of
    # bursting to catch up.
    next=$now
  fi
}

play() {
  local wav=$1 raw="$work/take.raw"
  if sox "$wav" -t raw -r "$rate" -c "$channels" -e signed-integer -b 16 -L "$raw" 2>/dev/null; then
    local size blocks i
    size=$(stat -c %s "$raw")
    blocks=$(((size + block_bytes - 1) / block_bytes))
    for ((i = 0; i < blocks; i++)); do
      dd if="$raw" bs="$block_bytes" skip="$i" count=1 status=none >&5
      pace
    done
  else
    echo "mic-feeder: could not read $wav" >&2
  fi
  rm -f "$raw"
  mv -f "$wav" "$dir/played/" 2>/dev/null || rm -f "$wav"
}

shopt -s nullglob
while :; do
  queued=("$dir"/queue/*.wav)
  if [ ${#queued[@]} -gt 0 ]; then
    play "${queued[0]}"
    continue
  fi
  cat "$work/silence" >&5
  pace
done
