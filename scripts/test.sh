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

# Unit tests need no desktop; the desktop tests (label "desktop") run the
# real X11, accessibility and PulseAudio backends inside a private headless
# desktop, one executable at a time, once. A desktop test that fails is run
# once more, on a fresh desktop; one that passes then is named in a FLAKY
# list (a fault that shows now and then is still a fault to look into), one
# that fails again fails the run.
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -LE 'desktop|wayland|gnome' || status=$?
failed_log="$BUILD_DIR/Testing/Temporary/LastTestsFailed.log"
failed_names() { cut -d: -f2- "$failed_log" 2>/dev/null | sort || true; }
if ! scripts/with-desktop.sh ctest --test-dir "$BUILD_DIR" --output-on-failure -L desktop; then
  first=$(failed_names)
  echo "test.sh: desktop tests failed; running them once more:"
  printf '  %s\n' "$first"
  again=""
  if ! scripts/with-desktop.sh ctest --test-dir "$BUILD_DIR" --output-on-failure --rerun-failed; then
    again=$(failed_names)
    status=1
  fi
  flaky=$(comm -23 <(printf '%s\n' "$first") <(printf '%s\n' "$again") | sed '/^$/d')
  if [ -n "$flaky" ]; then
    echo "FLAKY: failed once, passed when run again:"
    printf '%s\n' "$flaky" | sed 's/^/  FLAKY /'
  fi
  if [ -n "$again" ]; then
    printf '%s\n' "$again" | sed 's/^/  FAILED /'
  fi
fi

# The Wayland desktops' tests, after the X11 ones, each once: sway's (label
# "wayland"), then GNOME's compositor's (label "gnome"). Run by root, the
# desktop and the tests run as an unprivileged user: the tests are found
# here first (ctest writes what it finds into the build), and ctest's log
# folder is lent to that user for each run.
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
# run_wayland_label LABEL DESKTOP: the label's tests inside
# scripts/with-desktop.sh --wayland=DESKTOP; fails the run when one fails.
run_wayland_label() {
  local label=$1 desktop=$2 label_status=0
  if [ "$(id -u)" -eq 0 ]; then chown -R "$desktop_user" "$BUILD_DIR/Testing"; fi
  scripts/with-desktop.sh --wayland="$desktop" ctest --test-dir "$BUILD_DIR" --output-on-failure -L "$label" ||
    label_status=$?
  if [ "$(id -u)" -eq 0 ]; then chown -R root: "$BUILD_DIR/Testing"; fi
  if [ "$label_status" -ne 0 ]; then
    echo "test.sh: the tests of the $desktop desktop (label $label) failed"
    status=1
  fi
}
run_wayland_label wayland sway
run_wayland_label gnome mutter
exit "$status"
