#!/usr/bin/env bash
# Writes the source lists the build reads, one sources.cmake in each folder
# with a CMakeLists.txt that builds sources, from the files on disk: sorted,
# so the same tree always gives the same lists, and run again it changes
# nothing. Run it after adding, moving or removing a source or a header.
#   scripts/update-sources.sh          rewrite the lists that differ
#   scripts/update-sources.sh --check  change nothing; fail, naming each file
#                                      a list lacks or names in vain, when a
#                                      list and the disk differ
#   --root DIR                         work on another tree (its tests use it)
# Platform's backends are told apart by the file names below (a backend's
# files start with the name of the system library it wraps); a new backend
# file of a new kind needs its pattern here.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode=write
while [ $# -gt 0 ]; do
  case "$1" in
    --check) mode=check ;;
    --root) root="$(cd "$2" && pwd)"; shift ;;
    *) echo "usage: scripts/update-sources.sh [--check] [--root DIR]" >&2; exit 2 ;;
  esac
  shift
done
exec python3 - "$root" "$mode" <<'PYTHON'
import fnmatch
import os
import sys

root, mode = sys.argv[1], sys.argv[2]

# The libraries built by quillotte_library (cmake/QuillotteLibrary.cmake).
LIBRARIES = ["DictationCore", "TestSupport", "Platform", "DictationSpeech", "DictationCleanup", "DictationData",
             "DictationUI", "ZudavavozIze"]

# Platform's targets and the files each builds (relative to Platform/, one
# folder deep, as a shell pattern). Only PlatformFakes builds the fakes
# (Fake*.cpp); what no pattern takes is the interfaces' target, Platform.
PLATFORM_TARGETS = [
    ("PlatformLog", ["Log/*.cpp"]),
    ("PlatformCrypto", ["Crypto/*.cpp"]),
    ("PlatformCompression", ["Compression/*.cpp"]),
    ("PlatformAccelerate", ["Accelerate/*.cpp"]),
    ("PlatformAudioConversion", ["Audio/SampleRateConverter.cpp"]),
    ("PlatformAudioFiles", ["Audio/Sndfile*.cpp", "Audio/WavFileInputEngine.cpp"]),
    ("PlatformX11", ["X11/*.cpp"]),
    ("PlatformAccessibilityLinux", ["Accessibility/Atspi*.cpp", "Accessibility/GSettings*.cpp"]),
    ("PlatformAudioLinux", ["Audio/Pulse*.cpp"]),
    ("PlatformCoreAILinux", ["CoreAI/WhisperCpp*.cpp"]),
    ("PlatformDefaultsLinux", ["Defaults/JsonFile*.cpp", "Defaults/UserDefaultsSettingsStorage.cpp"]),
    ("PlatformDesktopLinux", ["Desktop/GSettings*.cpp"]),
    ("PlatformWaylandLinux", ["Wayland/*.cpp"]),
    ("PlatformInputLinux", ["Input/Evdev*.cpp", "Input/XInput2*.cpp", "Input/XTest*.cpp", "Input/Linux*.cpp",
                            "Input/KeyStateTracker.cpp", "Input/Portal*.cpp", "Input/VirtualKeyboard*.cpp"]),
    ("PlatformLanguageLinux", ["Language/Rule*.cpp"]),
    ("PlatformLanguageModelLinux", ["LanguageModel/Llama*.cpp"]),
    ("PlatformPermissionsLinux", ["Permissions/Session*.cpp"]),
    ("PlatformPasteboardLinux", ["Pasteboard/Qt*.cpp", "Pasteboard/DataControl*.cpp"]),
    ("PlatformPanelLinux", ["Panel/X11*.cpp"]),
    ("PlatformQt", ["Qt/*.cpp"]),
    ("PlatformSpeechLinux", ["Speech/Pocketsphinx*.cpp", "Speech/Package*.cpp"]),
    ("PlatformSpeechSynthesisLinux", ["SpeechSynthesis/Espeak*.cpp"]),
    ("PlatformSpellingLinux", ["Spelling/Hunspell*.cpp", "Spelling/Mythes*.cpp"]),
    ("PlatformWhisperLinux", ["Whisper/WhisperCpp*.cpp", "Whisper/Curl*.cpp"]),
    ("PlatformWorkspaceLinux", ["Workspace/*.cpp"]),
    ("PlatformModulesLinux", ["Modules/ModelRuntimes.cpp", "Modules/ModelRuntimesModule.cpp", "Modules/Deferred*.cpp"]),
    ("PlatformModelRuntimesLinked", ["Modules/ModelRuntimesEntry.cpp"]),
    ("PlatformFakes", ["*/Fake*.cpp"]),
]

HEADER = ("# The files the build compiles, written by scripts/update-sources.sh from\n"
          "# the files on disk: run it again after adding, moving or removing one.\n")


def files_below(folder, suffix):
    """Every file below `folder` with the suffix, relative to it, sorted."""
    found = []
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames[:] = [d for d in dirnames if not d.startswith(".")]
        for name in filenames:
            if name.endswith(suffix) and not name.startswith("."):
                found.append(os.path.relpath(os.path.join(dirpath, name), folder).replace(os.sep, "/"))
    return sorted(found)


def matches(path, pattern):
    # One folder deep: "*" does not cross a "/".
    parts, wanted = path.split("/"), pattern.split("/")
    return len(parts) == len(wanted) and all(fnmatch.fnmatchcase(p, w) for p, w in zip(parts, wanted))


def under(path, *prefixes):
    return any(path.startswith(p) for p in prefixes)


def is_tool_or_test(path):
    return "/tests/" in "/" + path or "/tools/" in "/" + path or "/fuzz/" in "/" + path


def library_lists(name, folder):
    cpp = files_below(folder, ".cpp")
    headers = files_below(folder, ".h")
    product = [f for f in cpp if not is_tool_or_test(f) and os.path.basename(f) != "main.cpp"]
    lists = {}
    if name == "Platform":
        claimed = set()
        for target, patterns in PLATFORM_TARGETS:
            own = [f for f in product if any(matches(f, p) for p in patterns)]
            if target != "PlatformFakes":
                own = [f for f in own if not os.path.basename(f).startswith("Fake")]
            lists[target + "_SOURCES"] = own
            claimed.update(own)
        product = [f for f in product if f not in claimed]
        lists["PlatformTestSupport_SOURCES"] = [f for f in cpp if matches(f, "tests/support/*.cpp")]
    lists[name + "_SOURCES"] = product
    lists[name + "_HEADERS"] = [f for f in headers if not is_tool_or_test(f)]
    lists[name + "_TESTS"] = [f for f in cpp if under(f, "tests/") and not under(f, "tests/desktop/", "tests/wayland/", "tests/gnome/")]
    lists[name + "_DESKTOP_TESTS"] = [f for f in cpp if under(f, "tests/desktop/")
                                      and not under(f, "tests/desktop/helpers/")]
    lists[name + "_WAYLAND_TESTS"] = [f for f in cpp if under(f, "tests/wayland/")]
    lists[name + "_GNOME_TESTS"] = [f for f in cpp if under(f, "tests/gnome/")]
    lists[name + "_DESKTOP_SUPPORT"] = [f for f in cpp if under(f, "tests/desktop/support/")]
    return lists


def wanted_lists():
    """{path of a sources.cmake relative to the root: {variable: files}}"""
    out = {}
    for name in LIBRARIES:
        folder = os.path.join(root, name)
        if os.path.isdir(folder):
            out[name + "/sources.cmake"] = library_lists(name, folder)
    helpers = os.path.join(root, "Platform/tests/desktop/helpers")
    if os.path.isdir(helpers):
        out["Platform/tests/desktop/helpers/sources.cmake"] = {
            "PlatformDesktopTestSupport_SOURCES": [f for f in files_below(helpers, ".cpp") if matches(f, "support/*.cpp")]
        }
    bench = os.path.join(root, "bench")
    if os.path.isdir(bench):
        out["bench/sources.cmake"] = {"bench_SOURCES": [f for f in files_below(bench, ".cpp") if matches(f, "*Bench.cpp")]}
    return out


def render(lists):
    text = HEADER
    for variable in sorted(lists):
        text += "\nset(%s\n" % variable
        for f in lists[variable]:
            text += "  %s\n" % f
        text += ")\n"
    return text


def parse(text):
    """The lists of a sources.cmake as render writes them."""
    lists, current = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("set(") and current is None:
            current = line[4:].strip()
            lists[current] = []
        elif line == ")" and current is not None:
            current = None
        elif current is not None and line and not line.startswith("#"):
            lists[current].append(line)
    return lists


differences = []
for path, lists in wanted_lists().items():
    full = os.path.join(root, path)
    text = render(lists)
    old = open(full).read() if os.path.exists(full) else None
    if old == text:
        continue
    if mode == "write":
        with open(full, "w") as f:
            f.write(text)
        print("update-sources.sh: wrote %s" % path)
        continue
    if old is None:
        differences.append("%s is missing" % path)
        continue
    listed = parse(old)
    folder = os.path.dirname(path)
    for variable in sorted(set(lists) | set(listed)):
        want, have = lists.get(variable), listed.get(variable)
        if want is None:
            differences.append("%s: %s is a list of no target" % (path, variable))
            continue
        if have is None:
            differences.append("%s: the list %s is missing" % (path, variable))
            continue
        for f in want:
            if f not in have:
                differences.append("%s: %s lacks %s/%s, which is on disk" % (path, variable, folder, f))
        for f in have:
            if f not in want:
                where = "belongs to another list" if os.path.exists(os.path.join(root, folder, f)) else "is not on disk"
                differences.append("%s: %s names %s/%s, which %s" % (path, variable, folder, f, where))
    if not any(d.startswith(path) for d in differences):
        differences.append("%s: the lists are out of order or not as the script writes them" % path)

if differences:
    print("update-sources.sh: the source lists and the disk differ:", file=sys.stderr)
    for d in differences:
        print("  " + d, file=sys.stderr)
    print("Run scripts/update-sources.sh to write the lists from the disk.", file=sys.stderr)
    sys.exit(1)
PYTHON
