#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
#   scripts/test.sh             the whole suite (unit tests, then the desktop tests
#                               inside scripts/with-desktop.sh, on X11, then on
#                               Wayland with sway, then with mutter)
#   scripts/test.sh --sanitize  the same under AddressSanitizer and UBSan (build-sanitize/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Changed lines follow .clang-format; the source lists the build reads must
# name the files on disk.
scripts/check-format.sh
scripts/update-sources.sh --check

if [ "${1:-}" = "--sanitize" ]; then
  export BUILD_DIR=build-sanitize
  scripts/build.sh -DQUILLOTTE_SANITIZE=ON -DQUILLOTTE_BENCHMARKS=OFF
  BUILD_TARGETS=header-checks scripts/build.sh -DQUILLOTTE_SANITIZE=ON -DQUILLOTTE_BENCHMARKS=OFF
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
else
  export BUILD_DIR=build
  scripts/build.sh
  # Every header compiles on its own (left out of the everyday build).
  BUILD_TARGETS=header-checks scripts/build.sh
fi

# Unit tests need no desktop; the desktop tests run the real backends inside
# a private headless desktop, one executable at a time: X11's (label
# "desktop"), then the Wayland desktops' with sway (label "wayland") and
# with GNOME's compositor (label "gnome"). Every test passes the first
# time or fails the run: none is run again. The summary at the end names
# the failures, and every test that did not run here, with its reason, so
# that no skip is silent.
status=0
results="$(realpath -m "$BUILD_DIR")/Testing/results"
rm -rf "$results"
mkdir -p "$results"
# RUN=FILE pairs of the JUnit files written, for the list of skipped tests.
junit_files=()
failed_list=""
failed_log="$BUILD_DIR/Testing/Temporary/LastTestsFailed.log"
failed_names() { cut -d: -f2- "$failed_log" 2>/dev/null | sort || true; }

rm -f "$failed_log"
junit_files+=("unit=$results/unit.xml")
if ! ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -LE 'desktop|wayland|gnome' \
    --output-junit "$results/unit.xml"; then
  status=1
  unit_failed=$(failed_names | sed '/^$/d')
  if [ -z "$unit_failed" ]; then
    echo "test.sh: the unit tests' run failed before any test failed"
    failed_list+="the unit tests' run"$'\n'
  else
    failed_list+=$(printf '%s\n' "$unit_failed" | sed 's/$/ (unit)/')$'\n'
  fi
fi

# Run by root, the Wayland desktops and their tests run as an unprivileged
# user: the tests are found here first (ctest writes what it finds into the
# build), and ctest's log folder is lent to that user for each run.
desktop_user=""
if [ "$(id -u)" -eq 0 ]; then
  desktop_user=$(scripts/desktop/desktop-user.sh)
  # That user runs the tests from this tree, so every folder above it must
  # let the user through (a clone under /root does not).
  dir=""
  IFS=/ read -r -a parts <<<"${PWD#/}"
  for part in "${parts[@]}"; do
    dir="$dir/$part"
    if ! runuser -u "$desktop_user" -- test -x "$dir"; then
      echo "test.sh: letting $desktop_user through $dir (others may enter it, not list it)"
      chmod o+x "$dir"
    fi
  done
  ctest --test-dir "$BUILD_DIR" -N -L 'wayland|gnome' >/dev/null
  mkdir -p "$BUILD_DIR/Testing/Temporary"
fi

# desktop_ctest NAME LABEL DESKTOP-OPTION: one ctest run of the label's
# tests inside a fresh scripts/with-desktop.sh DESKTOP-OPTION (none for
# X11), its results in NAME.xml.
desktop_ctest() {
  local name=$1 label=$2 desktop=$3 run_status=0
  local lend=""
  if [ -n "$desktop_user" ] && [ -n "$desktop" ]; then lend=1; fi
  if [ -n "$lend" ]; then chown -R "$desktop_user" "$BUILD_DIR/Testing"; fi
  scripts/with-desktop.sh ${desktop:+"$desktop"} ctest --test-dir "$BUILD_DIR" --output-on-failure -L "$label" \
    --output-junit "$results/$name.xml" || run_status=$?
  if [ -n "$lend" ]; then chown -R root: "$BUILD_DIR/Testing"; fi
  return "$run_status"
}

# run_desktop_label NAME LABEL [DESKTOP-OPTION]: the label's tests.
run_desktop_label() {
  local name=$1 label=$2 desktop=${3:-} failed
  junit_files+=("$name=$results/$name.xml")
  rm -f "$failed_log"
  desktop_ctest "$name" "$label" "$desktop" && return 0
  status=1
  failed=$(failed_names | sed '/^$/d')
  if [ -z "$failed" ]; then
    echo "test.sh: the $name desktop's run (label $label) failed before any test failed"
    failed_list+="the $name desktop's run (label $label)"$'\n'
  else
    failed_list+=$(printf '%s\n' "$failed" | sed "s/\$/ ($name)/")$'\n'
  fi
  return 0
}

run_desktop_label x11 desktop
run_desktop_label sway wayland --wayland=sway
run_desktop_label mutter gnome --wayland=mutter

echo "test.sh: summary"
if [ -n "${failed_list//$'\n'/}" ]; then
  echo "FAILED:"
  printf '%s' "$failed_list" | sed '/^$/d; s/^/  FAILED /'
fi
skipped=$(python3 scripts/skipped-tests.py "${junit_files[@]}")
if [ -n "$skipped" ]; then
  echo "Not run here, with the reason each gave:"
  printf '%s\n' "$skipped"
fi
[ "$status" -eq 0 ] && echo "test.sh: every test that ran passed"
exit "$status"
