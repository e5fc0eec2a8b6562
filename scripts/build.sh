#!/usr/bin/env bash
# Configures and builds into build/ (or $BUILD_DIR). Extra arguments go to cmake;
# BUILD_TARGETS="a b" builds only those targets. The parallel jobs are bounded
# by the cores and by the memory available now (about 1.5 GB a job: the
# largest third-party files need that much to compile); JOBS=N overrides.
# BUILD_SH_JOBS_ONLY=1 prints the number of jobs and stops (its test reads a
# made-up memory file from BUILD_SH_MEMINFO).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

cores=$(nproc 2>/dev/null || echo 1)
available_kb=$(awk '/^MemAvailable:/ { print $2 }' "${BUILD_SH_MEMINFO:-/proc/meminfo}" 2>/dev/null || true)
available_kb=${available_kb:-0}
per_job_kb=$((1536 * 1024))
by_memory=$((available_kb / per_job_kb))
jobs=${JOBS:-$(( by_memory < cores ? by_memory : cores ))}
if [ "$jobs" -lt 1 ]; then jobs=1; fi
if [ -n "${BUILD_SH_JOBS_ONLY:-}" ]; then echo "$jobs"; exit 0; fi

echo "build.sh: building ${BUILD_TARGETS:-everything} in $BUILD_DIR with $jobs parallel jobs" \
  "($cores cores, $((available_kb / 1024)) MB of memory available, about 1.5 GB a job)" >&2

# Paths under the checkout are hashed relative to it, so checkouts share objects.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# The configure step builds llama.cpp, ggml and whisper.cpp the first time
# (several minutes) through nested `cmake --build` runs, which take their
# parallel jobs from this variable.
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
# Its "Building ..." line is shown; the rest of its chatter is not.
cmake -S . -B "$BUILD_DIR" -G Ninja "$@" | { grep -E '^-- Building|Error|error' || true; }
# shellcheck disable=SC2086 # the targets are meant to split on spaces
cmake --build "$BUILD_DIR" --parallel "$jobs" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
