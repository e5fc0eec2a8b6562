#!/usr/bin/env bash
# scripts/update-sources.sh writes each target's files from the disk, the
# same lists when run again, and its --check names what a list lacks or
# names in vain. Run on a small tree of its own.
set -euo pipefail
script=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "$1" >&2; exit 1; }
add() { mkdir -p "$(dirname "$tree/$1")" && : > "$tree/$1"; }
for f in DictationCore/Text/Words.cpp DictationCore/Text/Words.h DictationCore/tests/Text/WordsTest.cpp \
         DictationCore/tests/desktop/Text/WordsDesktopTest.cpp DictationCore/tests/gnome/Text/WordsGnomeTest.cpp \
         DictationCore/tools/Tool.cpp \
         Platform/Log/Logger.cpp Platform/Log/FakeLogSink.cpp Platform/Input/EvdevKeyWatcher.cpp \
         Platform/Input/KeyCode.cpp Platform/tests/support/Server.cpp Platform/tests/desktop/helpers/support/Tree.cpp \
         ZudavavozIze/main.cpp ZudavavozIze/App/Root.cpp bench/WordsBench.cpp; do
  add "$f"
done

"$script" --root "$tree" >/dev/null
list_of() { # the files of list $2 in $1/sources.cmake
  sed -n "/^set($2\$/,/^)/p" "$tree/$1/sources.cmake" | sed '1d;$d;s/^ *//' | tr '\n' ' '
}
expect_list() {
  [ "$(list_of "$1" "$2")" = "$3" ] || fail "$1 $2: expected '$3', got '$(list_of "$1" "$2")'"
}
expect_list DictationCore DictationCore_SOURCES "Text/Words.cpp "
expect_list DictationCore DictationCore_HEADERS "Text/Words.h "
expect_list DictationCore DictationCore_TESTS "tests/Text/WordsTest.cpp "
expect_list DictationCore DictationCore_DESKTOP_TESTS "tests/desktop/Text/WordsDesktopTest.cpp "
expect_list DictationCore DictationCore_GNOME_TESTS "tests/gnome/Text/WordsGnomeTest.cpp "
expect_list ZudavavozIze ZudavavozIze_SOURCES "App/Root.cpp "
# Platform's backends by their names, the fakes apart, the rest the interfaces'.
expect_list Platform PlatformLog_SOURCES "Log/Logger.cpp "
expect_list Platform PlatformFakes_SOURCES "Log/FakeLogSink.cpp "
expect_list Platform PlatformInputLinux_SOURCES "Input/EvdevKeyWatcher.cpp "
expect_list Platform Platform_SOURCES "Input/KeyCode.cpp "
expect_list Platform PlatformTestSupport_SOURCES "tests/support/Server.cpp "
expect_list Platform/tests/desktop/helpers PlatformDesktopTestSupport_SOURCES "support/Tree.cpp "
expect_list bench bench_SOURCES "WordsBench.cpp "

# Run again, it writes nothing; the check passes.
before=$(cat "$tree"/*/sources.cmake | md5sum)
[ -z "$("$script" --root "$tree")" ] || fail "a second run wrote lists again"
[ "$(cat "$tree"/*/sources.cmake | md5sum)" = "$before" ] || fail "a second run changed the lists"
"$script" --root "$tree" --check || fail "the check failed on lists just written"

# A new file, a removed one, and one that moves to a backend.
add DictationCore/Text/Sentences.cpp
rm "$tree/DictationCore/Text/Words.cpp"
mv "$tree/Platform/Input/KeyCode.cpp" "$tree/Platform/Input/EvdevKeyCode.cpp"
if out=$("$script" --root "$tree" --check 2>&1); then fail "the check passed on lists that differ from the disk"; fi
for line in "DictationCore_SOURCES lacks DictationCore/Text/Sentences.cpp, which is on disk" \
            "DictationCore_SOURCES names DictationCore/Text/Words.cpp, which is not on disk" \
            "PlatformInputLinux_SOURCES lacks Platform/Input/EvdevKeyCode.cpp" \
            "Platform_SOURCES names Platform/Input/KeyCode.cpp, which is not on disk"; do
  grep -qF "$line" <<<"$out" || fail "the check did not say: $line; it said: $out"
done
[ "$(list_of DictationCore DictationCore_SOURCES)" = "Text/Words.cpp " ] || fail "the check changed a list"
"$script" --root "$tree" >/dev/null
"$script" --root "$tree" --check || fail "the check failed after the lists were written again"
echo "source lists follow the disk"
