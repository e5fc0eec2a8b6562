#!/usr/bin/env bash
# Checks, inside scripts/with-desktop.sh --wayland, that the desktop is what
# the Wayland backends are tested against: a Wayland session with no X
# display, not run by root, whose compositor offers the layer shell, the
# data-control clipboard and the virtual keyboard.
#   check-wayland-desktop.sh           sway's desktop (--wayland)
#   check-wayland-desktop.sh --mutter  GNOME's (--wayland=mutter), whose
#                                      compositor offers none of the three,
#                                      which its tests rely on
set -euo pipefail
fail() { echo "check-wayland-desktop: $*" >&2; exit 1; }
desktop=sway
[ "${1:-}" != "--mutter" ] || desktop=mutter
[ "${XDG_SESSION_TYPE:-}" = wayland ] || fail "XDG_SESSION_TYPE is '${XDG_SESSION_TYPE:-}', not wayland"
[ -n "${WAYLAND_DISPLAY:-}" ] || fail "WAYLAND_DISPLAY is not set"
[ -z "${DISPLAY:-}" ] || fail "DISPLAY is set ($DISPLAY): clients could take the X11 road"
[ "$(id -u)" -ne 0 ] || fail "the desktop runs as root"
[ "${QUILLOTTE_DESKTOP_COMPOSITOR:-}" = "$desktop" ] ||
  fail "the compositor is '${QUILLOTTE_DESKTOP_COMPOSITOR:-}', not $desktop"
globals=$(wayland-info) || fail "wayland-info could not reach the compositor"
grep -q "interface: 'wl_seat'" <<<"$globals" || fail "the compositor offers no seat"
for interface in zwlr_layer_shell_v1 zwlr_data_control_manager_v1 zwp_virtual_keyboard_manager_v1; do
  if [ "$desktop" = sway ]; then
    grep -q "interface: '$interface'" <<<"$globals" || fail "the compositor does not offer $interface"
  else
    ! grep -q "interface: '$interface'" <<<"$globals" || fail "mutter offers $interface now: its tests test the fallback"
  fi
done
if [ "$desktop" = sway ]; then
  echo "check-wayland-desktop: a Wayland session offering the layer shell, data control and the virtual keyboard"
else
  echo "check-wayland-desktop: a Wayland session on mutter, with no layer shell, data control or virtual keyboard"
fi
