#!/usr/bin/env bash
# Runs a command inside a private headless desktop and tears it down after:
#   scripts/with-desktop.sh CMD [ARGS...]            an X11 desktop
#   scripts/with-desktop.sh --wayland CMD [ARGS...]  a Wayland desktop (sway)
#   scripts/with-desktop.sh --wayland=mutter CMD ...  a Wayland desktop on
#                                                     GNOME's compositor
#
# Started, in order, inside a private D-Bus session (dbus-run-session):
#   - X11: Xvfb on a free display (no window manager, no TCP), and trayer, a
#     system tray, so that tray icons have somewhere to go;
#   - Wayland: sway, headless (no input devices, software rendering, no
#     XWayland), with one 1280x800 output; sway refuses to run as root, so
#     when started by root the whole desktop and the command run as the
#     unprivileged user of scripts/desktop/desktop-user.sh, which is made
#     the first time; what the command reads (the build) must be readable by
#     that user, and what it writes writable (scripts/test.sh hands the
#     build's Testing/ folder, where ctest writes its logs, to that user);
#   - Wayland on mutter: mutter headless with one 1280x800 virtual monitor
#     and no XWayland, as the same user; it offers none of the layer shell,
#     data control or virtual keyboard, and its seat has no keyboard until a
#     client of its remote desktop interface (org.gnome.Mutter.RemoteDesktop)
#     presses a key;
#   - the accessibility bus, with accessibility switched on (IsEnabled);
#   - a PulseAudio daemon with a private XDG_RUNTIME_DIR: the null sink
#     "test_out" (default sink; its ".monitor" hears what is played), the pipe
#     sources "test_mic" (16 kHz mono, default source) and "test_mic48"
#     (48 kHz stereo), each fed at real time by scripts/desktop/mic-feeder.sh,
#     and the echo-cancelling source "test_mic48_ec" over test_mic48.
#
# The command sees DISPLAY (X11) or WAYLAND_DISPLAY, SWAYSOCK (sway only) and
# XDG_SESSION_TYPE=wayland (Wayland, and no DISPLAY), QUILLOTTE_DESKTOP_SESSION
# (x11 or wayland), QUILLOTTE_DESKTOP_COMPOSITOR (Wayland: sway or mutter),
# DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER,
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, QUILLOTTE_DESKTOP=1, QUILLOTTE_PULSE_PID (the
# PulseAudio server's process) and
# QUILLOTTE_TEST_MIC_DIR / QUILLOTTE_TEST_MIC48_DIR: a WAV file moved into
# "<dir>/queue/" is played into that microphone at real time and then moved
# to "<dir>/played/". QUILLOTTE_TEST_MIC_EC names the echo-cancelling source
# over test_mic48, or is empty and QUILLOTTE_TEST_MIC_EC_MISSING says why.
#
# The exit status is the command's; every helper is stopped even when the
# command fails or the script is interrupted. Set QUILLOTTE_DESKTOP_VERBOSE=1
# to see the helpers' own output.
set -euo pipefail

session_type=x11
compositor=""
case "${1:-}" in
  --wayland | --wayland=sway) session_type=wayland compositor=sway; shift ;;
  --wayland=mutter) session_type=wayland compositor=mutter; shift ;;
  --wayland=*) echo "with-desktop: no Wayland test desktop named '${1#--wayland=}' (sway or mutter)" >&2; exit 2 ;;
esac
if [ $# -eq 0 ]; then
  echo "usage: $0 [--wayland[=sway|mutter]] CMD [ARGS...]" >&2
  exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)

if [ "${QUILLOTTE_DESKTOP_INNER:-}" != "1" ]; then
  if [ "$session_type" = wayland ]; then
    tools=("$compositor" wayland-info runuser)
  else
    tools=(Xvfb xdpyinfo xwininfo trayer)
  fi
  for tool in dbus-run-session "${tools[@]}" pulseaudio pactl sox dbus-send; do
    command -v "$tool" >/dev/null || { echo "with-desktop: $tool is missing (run scripts/install-deps.sh)" >&2; exit 127; }
  done
  if [ "$session_type" = wayland ] && [ "$(id -u)" -eq 0 ]; then
    # The same script again as that user; runuser keeps the environment.
    # Its temporary files go where it may write.
    desktop_user=$("$here/desktop/desktop-user.sh")
    exec runuser -u "$desktop_user" -- env TMPDIR=/tmp "$here/with-desktop.sh" --wayland="$compositor" "$@"
  fi
  # dbus-run-session does not pass signals on to its child, so this outer
  # process stays and hands a TERM or INT to the inner script, which then
  # tears the desktop down.
  inner_pid_file=$(mktemp "${TMPDIR:-/tmp}/quillotte-desktop-pid.XXXXXX")
  # The desktop's user has no home of its own; the session bus starts
  # services (the settings store behind the accessibility switch) that
  # write there, so it gets one for the session.
  own_home=""
  if [ ! -w "${HOME:-/nonexistent}" ]; then
    own_home=$(mktemp -d "${TMPDIR:-/tmp}/quillotte-desktop-home.XXXXXX")
    export HOME="$own_home"
  fi
  trap 'rm -f "$inner_pid_file"; [ -z "$own_home" ] || rm -rf "$own_home"' EXIT
  forward() {
    local pid
    pid=$(cat "$inner_pid_file" 2>/dev/null || true)
    [ -n "$pid" ] && kill -"$1" "$pid" 2>/dev/null || true
  }
  trap 'forward TERM' TERM
  trap 'forward INT' INT
  trap 'forward HUP' HUP
  QUILLOTTE_DESKTOP_INNER=1 QUILLOTTE_DESKTOP_PID_FILE="$inner_pid_file" QUILLOTTE_DESKTOP_SESSION="$session_type" \
    QUILLOTTE_DESKTOP_COMPOSITOR="$compositor" dbus-run-session -- "$here/with-desktop.sh" "$@" &
  session=$!
  # wait returns early when a trapped signal arrives; wait again until the
  # session has really ended.
  status=0
  while :; do
    wait "$session" && status=0 || status=$?
    kill -0 "$session" 2>/dev/null || break
  done
  exit "$status"
fi
unset QUILLOTTE_DESKTOP_INNER
session_type=${QUILLOTTE_DESKTOP_SESSION:-x11}
compositor=${QUILLOTTE_DESKTOP_COMPOSITOR:-}
export QUILLOTTE_DESKTOP_SESSION="$session_type"
if [ -n "$compositor" ]; then export QUILLOTTE_DESKTOP_COMPOSITOR="$compositor"; else unset QUILLOTTE_DESKTOP_COMPOSITOR; fi
echo $$ >"$QUILLOTTE_DESKTOP_PID_FILE"

# Generous bounds: a loaded CI machine can take seconds to start each helper.
startup_timeout=${QUILLOTTE_DESKTOP_STARTUP_TIMEOUT:-60}

work=$(mktemp -d "${TMPDIR:-/tmp}/quillotte-desktop.XXXXXX")
chmod 700 "$work"
pids=()
log() { echo "with-desktop: $*" >&2; }

teardown() {
  local status=$?
  trap - EXIT INT TERM HUP
  # Newest first: the feeders write into PulseAudio, which runs on nothing else.
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill -TERM "${pids[i]}" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ] && [ -s "$work/helpers.log" ] && [ "${QUILLOTTE_DESKTOP_VERBOSE:-}" != "1" ]; then
    log "helper output:"
    tail -n 40 "$work/helpers.log" >&2 || true
  fi
  rm -rf "$work"
  exit "$status"
}
command_pid=""
on_signal() {
  [ -n "$command_pid" ] && kill -TERM "$command_pid" 2>/dev/null || true
  exit "$1"
}
trap teardown EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP

if [ "${QUILLOTTE_DESKTOP_VERBOSE:-}" = "1" ]; then
  helper_out=/dev/stderr
else
  helper_out="$work/helpers.log"
fi

# wait_for SECONDS DESCRIPTION CMD...: polls CMD until it succeeds.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    if ! kill -0 "${pids[-1]}" 2>/dev/null; then
      log "$what: the helper ended before it was ready"
      return 1
    fi
    if [ $SECONDS -ge $deadline ]; then
      log "$what did not come up within ${seconds}s"
      return 1
    fi
    sleep 0.1
  done
}

export XDG_RUNTIME_DIR="$work/runtime"
# The runtime folder is private, as a login session makes it (Qt warns about
# one that others can read).
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$work/home"

if [ "$session_type" = x11 ]; then
  # A Wayland session's variables, when the caller runs in one, would make
  # the command take this desktop for a Wayland one.
  unset WAYLAND_DISPLAY
  export XDG_SESSION_TYPE=x11
  # --- X server ----------------------------------------------------------------
  # -displayfd lets Xvfb pick a free display and tell us its number.
  : >"$work/display"
  Xvfb -displayfd 4 -screen 0 1280x800x24 -nolisten tcp -noreset \
    4>"$work/display" >>"$helper_out" 2>&1 &
  pids+=($!)
  display_has_number() { grep -q '^[0-9][0-9]*$' "$work/display"; }
  wait_for "$startup_timeout" "Xvfb's display number" display_has_number
  display_number=$(head -n 1 "$work/display")
  export DISPLAY=":$display_number"
  wait_for "$startup_timeout" "the X server $DISPLAY" xdpyinfo

  # --- system tray --------------------------------------------------------------
  # No desktop shell runs here, so a tray of its own: docked at the bottom
  # right, as narrow as its icons. It takes no focus.
  trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    --SetPartialStrut false --transparent false >>"$helper_out" 2>&1 &
  pids+=($!)
  tray_is_up() { xwininfo -root -tree | grep -q '("panel" "trayer")'; }
  wait_for "$startup_timeout" "the system tray" tray_is_up
else
  # --- Wayland compositor ----------------------------------------------------
  # The X11 variables a caller's session leaves would lead clients to an X
  # server that is not this desktop's.
  unset DISPLAY XAUTHORITY
  export WAYLAND_DISPLAY=wayland-1
  if [ "$compositor" = sway ]; then
    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
    cat >"$work/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1280x800 position 0 0
xwayland disable
default_border none
focus_follows_mouse no
EOF
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman HOME="$work/home" \
      sway --config "$work/sway.conf" >>"$helper_out" 2>&1 &
    pids+=($!)
  else
    # Headless, mutter needs no logind, DRM or input devices; it keeps its
    # settings (dconf) in the runtime folder.
    export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
    HOME="$work/home" mutter --headless --wayland --no-x11 --virtual-monitor 1280x800 \
      --wayland-display="$WAYLAND_DISPLAY" >>"$helper_out" 2>&1 &
    pids+=($!)
  fi
  wayland_is_up() { test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" && wayland-info; }
  wait_for "$startup_timeout" "the Wayland compositor" wayland_is_up
  if [ "$compositor" = sway ]; then
    SWAYSOCK=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
    export SWAYSOCK
  fi
  # The toolkits' own Wayland backends, never their X11 ones.
  export QT_QPA_PLATFORM=wayland GDK_BACKEND=wayland
fi

# --- accessibility bus -------------------------------------------------------
a11y_launcher=/usr/libexec/at-spi-bus-launcher
if [ ! -x "$a11y_launcher" ]; then
  log "$a11y_launcher is missing (package at-spi2-core)"
  exit 1
fi
"$a11y_launcher" --launch-immediately >>"$helper_out" 2>&1 &
pids+=($!)
# Asking the name's owner, not the bus itself, so that D-Bus activation does
# not start a second launcher while ours is still coming up.
a11y_bus_registered() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}
wait_for "$startup_timeout" "the accessibility bus" a11y_bus_registered
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0

# --- PulseAudio --------------------------------------------------------------
mkdir -m 700 "$XDG_RUNTIME_DIR/pulse"
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
export QUILLOTTE_TEST_MIC_DIR="$work/mic16"
export QUILLOTTE_TEST_MIC48_DIR="$work/mic48"
mkdir -p "$QUILLOTTE_TEST_MIC_DIR"/{queue,played} "$QUILLOTTE_TEST_MIC48_DIR"/{queue,played}
# module-pipe-source makes its FIFO itself and refuses a file that exists.
mic_fifo="$QUILLOTTE_TEST_MIC_DIR/fifo"
mic48_fifo="$QUILLOTTE_TEST_MIC48_DIR/fifo"
# HOME and XDG_CONFIG_HOME point into the work folder so the daemon's cookie
# and state never touch the user's own.
# The server gets a session of its own (setsid): the tests that stop it for a
# moment (SIGSTOP) must be the only ones to let it go on. In a process group
# that becomes orphaned (the job that started this script ends while the
# tests run, as with a command started in the background), the kernel sends
# every stopped member SIGHUP and SIGCONT, and the "hung" server answers in
# the middle of the test. Started from bash without job control, setsid
# does not fork, so $! stays the server's own process.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
setsid pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no --disable-shm=yes \
  --load="module-null-sink sink_name=test_out" \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$XDG_RUNTIME_DIR/pulse/native" \
  --load="module-pipe-source source_name=test_mic file=$mic_fifo format=s16le rate=16000 channels=1" \
  --load="module-pipe-source source_name=test_mic48 file=$mic48_fifo format=s16le rate=48000 channels=2" \
  >>"$helper_out" 2>&1 &
pids+=($!)
# Tests that stop the server for a moment (a hung server) need its process.
export QUILLOTTE_PULSE_PID=$!
wait_for "$startup_timeout" "PulseAudio" pactl info
wait_for "$startup_timeout" "the test microphone FIFOs" test -p "$mic_fifo" -a -p "$mic48_fifo"
# The sound server's echo canceller over test_mic48 ("focus on my voice" on
# Linux): its source test_mic48_ec filters test_mic48 against what test_out
# plays. test_mic stays without one. A server that cannot load it leaves the
# reason in QUILLOTTE_TEST_MIC_EC_MISSING and the tests that need it skip.
# Its analog gain control is off: it would turn test_mic48's own volume down
# (to a third within seconds of speech) for every other reader of it too.
export QUILLOTTE_TEST_MIC_EC=""
export QUILLOTTE_TEST_MIC_EC_MISSING=""
if ec_out=$(pactl load-module module-echo-cancel source_master=test_mic48 sink_master=test_out \
    source_name=test_mic48_ec sink_name=test_out_ec aec_method=webrtc \
    aec_args="analog_gain_control=0" 2>&1); then
  QUILLOTTE_TEST_MIC_EC=test_mic48_ec
else
  QUILLOTTE_TEST_MIC_EC_MISSING="module-echo-cancel did not load: ${ec_out:-no reason given}"
  log "$QUILLOTTE_TEST_MIC_EC_MISSING; going on without an echo canceller"
fi
pactl set-default-sink test_out
pactl set-default-source test_mic

"$here/desktop/mic-feeder.sh" "$mic_fifo" 16000 1 "$QUILLOTTE_TEST_MIC_DIR" >>"$helper_out" 2>&1 &
pids+=($!)
"$here/desktop/mic-feeder.sh" "$mic48_fifo" 48000 2 "$QUILLOTTE_TEST_MIC48_DIR" >>"$helper_out" 2>&1 &
pids+=($!)

# A pipe source that nobody records from stops reading its FIFO, which then
# fills with seconds of old audio that the next recording would get at once.
# A real microphone has no such backlog: keep both sources read.
for source in test_mic test_mic48; do
  parec -d "$source" --raw >/dev/null 2>>"$helper_out" &
  pids+=($!)
done

export QUILLOTTE_DESKTOP=1
[ "${QUILLOTTE_DESKTOP_VERBOSE:-}" = "1" ] &&
  log "desktop ready ($session_type${compositor:+, $compositor}): DISPLAY=${DISPLAY:-} WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-} PULSE_SERVER=$PULSE_SERVER"

# The command runs as a child that the script waits for (not through exec,
# and not in the foreground, where bash would hold a signal until it ends),
# so the traps can tear the helpers down after it.
set +e
"$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=""
set -e
exit "$status"
