#!/usr/bin/env bash
# scripts/check-format.sh passes lines older than its base as they are,
# fails on a changed line that clang-format would change, naming the file,
# and --fix formats it. Run in a small repository of its own.
set -euo pipefail
script=$(realpath "$1") style=$(realpath "$2")
repo=$(mktemp -d)
trap 'rm -rf "$repo"' EXIT
fail() { echo "$1" >&2; exit 1; }
cd "$repo"
git init -q
git config user.email gate@example.invalid
git config user.name gate
mkdir scripts
cp "$script" scripts/check-format.sh
cp "$style" .clang-format
printf 'int  old ;\n' > Old.cpp # not formatted, and older than the base
git add . && git commit -qm base
git rev-parse HEAD > .format-base
git add . && git commit -qm gate
scripts/check-format.sh >/dev/null || fail "the gate failed on lines older than its base"

printf 'int  old ;\nint fresh = 1;\n' > Old.cpp
printf 'int f() { return 1; }\n' > New.cpp
git add New.cpp
scripts/check-format.sh >/dev/null || fail "the gate failed on formatted new lines"

printf 'int  old ;\nint fresh = 1;\nint  late ;\n' > Old.cpp
if out=$(scripts/check-format.sh 2>&1); then fail "the gate passed a changed line that is not formatted"; fi
grep -qx "  Old.cpp" <<<"$out" || fail "the gate did not name Old.cpp: $out"
grep -q "New.cpp" <<<"$out" && fail "the gate named a formatted file: $out"
scripts/check-format.sh --fix >/dev/null
[ "$(cat Old.cpp)" = "$(printf 'int  old ;\nint fresh = 1;\nint late;')" ] || fail "--fix gave: $(cat Old.cpp)"
scripts/check-format.sh >/dev/null || fail "the gate failed after --fix"
echo "the format gate holds changed lines only"
