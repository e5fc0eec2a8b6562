#!/usr/bin/env bash
# Installs what the build, the tests and the app need. Safe to run again.
set -euo pipefail

# Build tools and the libraries of the code so far.
packages=(
  cmake ninja-build g++ pkg-config git
  ccache  # shares compiled objects between checkouts and the plain and sanitizer builds
  libicu-dev libfmt-dev nlohmann-json3-dev libexpected-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsystemd-dev  # journald backend of the logger
  locales  # locale sources: the log test builds a decimal-comma locale from them
  # Desktop backends: key watching (XInput2 raw events, XTest for the tests,
  # evdev on Wayland), key maps, the frontmost window, AT-SPI text reading,
  # PulseAudio output volumes.
  libx11-dev libxi-dev libxtst-dev libxkbcommon-dev libevdev-dev
  libatspi2.0-dev libglib2.0-dev libpulse-dev
  # The headless desktop of scripts/with-desktop.sh: a private X server and
  # xdpyinfo to poll it, the session and accessibility buses, a PulseAudio
  # daemon with pactl, sox for test tones; qt6-base-dev for the test window
  # whose text field the accessibility tests read.
  xvfb x11-utils dbus at-spi2-core pulseaudio pulseaudio-utils sox qt6-base-dev
  # GTK 3 for the second test window: GTK counts text offsets in code points
  # on the accessibility bus where Qt counts UTF-16 units. GTK 3 speaks AT-SPI
  # through libatk-bridge2.0-0, which libgtk-3-0 brings.
  libgtk-3-dev libatk-bridge2.0-0
  # Text insertion: XTest posts the typed and pasted keys, xkbcommon names
  # the layout's keys, Qt's clipboard (qt6-base-dev, above) holds the pasted
  # text; xclip is another process's view of the clipboard in the tests.
  # The sound cues need sox (above) only to be made again
  # (scripts/make-cue-sounds.sh) and play through libpulse.
  libxtst-dev libxkbcommon-dev xclip
  # Microphone capture: streaming resampling of the device rate to the
  # recogniser's; audio files for the transcribe tool and the tests.
  libsamplerate0-dev libsndfile1-dev
  # The speech recogniser and its US English model; real recordings for the
  # accuracy tests and the benchmark; SHA-256 of the custom model's inputs.
  libpocketsphinx-dev pocketsphinx-en-us pocketsphinx-testdata libssl-dev
  libhunspell-dev hunspell-en-us  # the known-word test of fuzzy replacement and mishearing mining, spelling knowledge
  # The application: a tray host for its icon in the test desktop (no
  # desktop shell runs there), and the checker of its installed desktop file
  # and login item.
  trayer desktop-file-utils
)

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
