#!/usr/bin/env bash
# scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Fuzzes one target for SECONDS: StoreOpenFuzz (the store's open and salvage),
# StorePageScanFuzz (the page scan of a damaged store file),
# HistoryImportFuzz (the history import) or DefaultsFileFuzz (the settings
# file). It builds the target with clang, libFuzzer and AddressSanitizer in
# build-fuzz/ (only what the fuzz targets read; the speech runtimes are left
# out) and starts from the target's corpus (<library>/fuzz/corpus/TARGET/).
# New inputs go to build-fuzz/corpus/TARGET/; an input that crashes, leaks or
# hangs (more than 10 s) is written to build-fuzz/findings/TARGET/ and the
# run stops. Mend the fault, then copy the input into the target's corpus:
# the plain build replays every input there as a ctest test.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh StoreOpenFuzz|StorePageScanFuzz|HistoryImportFuzz|DefaultsFileFuzz SECONDS [libFuzzer options]" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
case "$target" in
  StoreOpenFuzz|StorePageScanFuzz|HistoryImportFuzz) library=DictationData ;;
  DefaultsFileFuzz) library=Platform ;;
  *) echo "fuzz.sh: no fuzz target $target" >&2; exit 2 ;;
esac
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQUILLOTTE_FUZZ=ON -DQUILLOTTE_BENCHMARKS=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BUILD_DIR" --parallel "${JOBS:-6}" --target "$target"

corpus="$BUILD_DIR/corpus/$target" findings="$BUILD_DIR/findings/$target"
mkdir -p "$corpus" "$findings"
# Only faults are worth a line: the store logs every set-aside file.
export QUILLOTTE_LOG_LEVEL=${QUILLOTTE_LOG_LEVEL:-fault} QUILLOTTE_LOG_STDERR=1
exec "$BUILD_DIR/$library/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@" "$corpus" "$library/fuzz/corpus/$target"
