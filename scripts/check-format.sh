#!/usr/bin/env bash
# Fails when a line of C++ changed since the format base differs from
# .clang-format, naming the files, and shows the change clang-format would
# make. The base is the commit .format-base names (the one the gate was added
# on): lines older than it are left as they are until someone touches them.
# Changes not yet committed count too; files never added to git do not.
#   scripts/check-format.sh        check (scripts/test.sh runs it first)
#   scripts/check-format.sh --fix  format those lines in place
set -euo pipefail
cd "$(dirname "$0")/.."
fix=""
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  *) echo "usage: scripts/check-format.sh [--fix]" >&2; exit 2 ;;
esac

base=$(grep -Eo '^[0-9a-f]{40}' .format-base | head -n 1 || true)
if [ -z "$base" ]; then
  echo "check-format.sh: .format-base names no commit" >&2
  exit 2
fi
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  # A shallow clone cannot say which lines changed; the check is then not
  # made, and says so, rather than failing a build for the clone's depth.
  echo "check-format.sh: not checked: the format base $base is not in this clone (a shallow one?); fetch its history to check" >&2
  exit 0
fi
# Only this version's output is the project's format.
clang_format=$(command -v clang-format-14 || true)
git_clang_format=$(command -v git-clang-format-14 || true)
if [ -z "$clang_format" ] || [ -z "$git_clang_format" ]; then
  echo "check-format.sh: clang-format 14 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
extensions=h,hpp,cpp,cc

if [ -n "$fix" ]; then
  "$git_clang_format" --binary "$clang_format" --extensions "$extensions" --force "$base"
  exit 0
fi
diff=$("$git_clang_format" --binary "$clang_format" --extensions "$extensions" --diff "$base")
if ! grep -q '^diff ' <<<"$diff"; then
  echo "check-format.sh: the lines changed since ${base:0:12} are formatted"
  exit 0
fi
echo "check-format.sh: lines changed since ${base:0:12} are not formatted as .clang-format says, in:" >&2
sed -n 's|^+++ b/|  |p' <<<"$diff" >&2
echo "The change clang-format would make:" >&2
echo "$diff" >&2
echo "Run scripts/check-format.sh --fix to make it." >&2
exit 1
