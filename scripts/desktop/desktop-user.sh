#!/usr/bin/env bash
# Prints the unprivileged user that the Wayland test desktop runs as when it
# is started by root (the compositor refuses to run as root), and makes that
# user the first time: a system account with no home and no login shell.
set -euo pipefail
user=quillotte-desktop
if ! id "$user" >/dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
fi
echo "$user"
