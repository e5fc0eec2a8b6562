#!/usr/bin/env bash
# scripts/build.sh bounds its parallel jobs by the cores and by the memory
# available (about 1.5 GB a job), at least one.
set -euo pipefail
script=$1
# A JOBS of the caller would decide every case below.
unset JOBS
cores=$(nproc)
meminfo=$(mktemp)
trap 'rm -f "$meminfo"' EXIT
jobs_with() {
  printf 'MemTotal:       25000000 kB\nMemAvailable:   %s kB\n' "$1" > "$meminfo"
  BUILD_SH_JOBS_ONLY=1 BUILD_SH_MEMINFO="$meminfo" "$script"
}
expect() {
  if [ "$1" != "$2" ]; then echo "expected $2 jobs, got $1 ($3)" >&2; exit 1; fi
}
expect "$(jobs_with 3145728)" "$(( cores < 2 ? cores : 2 ))" "3 GB available: two jobs"
expect "$(jobs_with 1000000)" 1 "under 1.5 GB: still one job"
expect "$(jobs_with 1000000000)" "$cores" "plenty of memory: one job a core"
expect "$(JOBS=3 jobs_with 1000000)" 3 "JOBS decides"
echo "build.sh job bounds hold"
