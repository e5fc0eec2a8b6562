#!/usr/bin/env bash
# Installs what is needed, builds, and starts the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=build scripts/build.sh
if [ -x build/ZudavavozIze/quillotte ]; then
  exec build/ZudavavozIze/quillotte "$@"
fi
echo "the app is not built yet; the libraries and their tests are: run scripts/test.sh"
