#!/usr/bin/env bash
# Installs what the build, the tests and the app need. Safe to run again.
set -euo pipefail

# Build tools and the libraries of the code so far.
packages=(
  cmake ninja-build g++ pkg-config git
  libicu-dev libfmt-dev nlohmann-json3-dev libexpected-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsystemd-dev  # journald backend of the logger
  libhunspell-dev hunspell-en-us  # the known-word test of fuzzy replacement and mishearing mining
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
