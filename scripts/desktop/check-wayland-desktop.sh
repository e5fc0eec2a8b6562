#!/usr/bin/env bash
# Checks, inside scripts/with-desktop.sh --wayland, that the desktop is what
# the Wayland backends are tested against: a Wayland session with no X
# display, not run by root, whose compositor offers the layer shell, the
# data-control clipboard and the virtual keyboard.
set -euo pipefail
fail() { echo "check-wayland-desktop: $*" >&2; exit 1; }
[ "${XDG_SESSION_TYPE:-}" = wayland ] || fail "XDG_SESSION_TYPE is '${XDG_SESSION_TYPE:-}', not wayland"
[ -n "${WAYLAND_DISPLAY:-}" ] || fail "WAYLAND_DISPLAY is not set"
[ -z "${DISPLAY:-}" ] || fail "DISPLAY is set ($DISPLAY): clients could take the X11 road"
[ "$(id -u)" -ne 0 ] || fail "the desktop runs as root"
globals=$(wayland-info) || fail "wayland-info could not reach the compositor"
for interface in zwlr_layer_shell_v1 zwlr_data_control_manager_v1 zwp_virtual_keyboard_manager_v1 wl_seat; do
  grep -q "interface: '$interface'" <<<"$globals" || fail "the compositor does not offer $interface"
done
echo "check-wayland-desktop: a Wayland session offering the layer shell, data control and the virtual keyboard"
