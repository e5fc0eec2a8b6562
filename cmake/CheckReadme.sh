#!/usr/bin/env bash
# The README's first screen (its first 40 lines) is the first dictation:
# install and start, hold right Alt, speak, let go, and where to look when
# nothing happens.
set -euo pipefail
readme=$1
first=$(head -n 40 "$readme")
fail=0
for want in "## Your first dictation" "scripts/run.sh" "Hold right Alt" "say" "let go" "When nothing happens" "log"; do
  if ! grep -qF -- "$want" <<<"$first"; then
    echo "the README's first screen lacks: $want" >&2
    fail=1
  fi
done
# The first section after the title is the walkthrough.
section=$(grep -m1 '^## ' "$readme")
if [ "$section" != "## Your first dictation" ]; then
  echo "the README's first section is \"$section\", not the first dictation" >&2
  fail=1
fi
[ "$fail" = 0 ] && echo "the README opens with the first dictation"
exit "$fail"
