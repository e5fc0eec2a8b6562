#pragma once

#include <span>
#include <string_view>

namespace quillotte {

// One third-party component the program links or runs: its name, what it
// does for Quillotte, and the licence it comes under.
struct Acknowledgement {
    std::string_view name;
    std::string_view role;
    std::string_view licence;
};

namespace Acknowledgements {

// Every component the shipped program links (its NEEDED libraries, the
// statically built speech runtimes and the header-only libraries compiled in)
// or loads at run time (the recogniser's model, the word list, the fonts).
// The licences are those of the components' own licence files: the LICENSE
// files of whisper.cpp and llama.cpp, and /usr/share/doc/<package>/copyright
// of the Debian packages scripts/install-deps.sh installs. A library added
// to the program, or one it stops using, changes this table.
// clang-format off
inline constexpr Acknowledgement all[] = {
    {"whisper.cpp 1.9.1",         "recognises speech with Whisper models",                          "MIT"},
    {"llama.cpp",                 "runs the on-device clean-up model",                               "MIT"},
    {"ggml 0.23.0",               "the tensor library under whisper.cpp and llama.cpp",             "MIT"},
    {"PocketSphinx",              "the default speech recogniser",                                   "BSD-2-Clause"},
    {"SphinxBase",                "PocketSphinx's signal processing and language models",           "BSD-2-Clause"},
    {"CMU Sphinx US English model", "the recogniser's acoustic model and pronouncing dictionary",   "BSD-2-Clause"},
    {"Qt 6 (Core, GUI, Widgets, SVG)", "windows, the tray icon, menus, the clipboard and drawing",  "LGPL-3.0 or GPL-2.0"},
    {"PulseAudio client library", "hears the microphone, plays the sound cues, turns other sound down", "LGPL-2.1-or-later"},
    {"libsamplerate",             "converts the microphone's rate to the recogniser's",              "BSD-2-Clause"},
    {"libsndfile",                "reads and writes audio files",                                    "LGPL-2.1-or-later"},
    {"libX11, libXi and libXtst", "watch the trigger key, find the frontmost window, type the text", "MIT/X11"},
    {"xkbcommon",                 "reads the keyboard layout's keys",                                "MIT"},
    {"libevdev",                  "watches the trigger key on Wayland",                              "MIT"},
    {"AT-SPI (libatspi)",         "reads and writes text fields through the accessibility bus",      "LGPL-2.0-or-later"},
    {"D-Bus (libdbus)",           "connects to the accessibility bus",                               "AFL-2.1 or GPL-2.0-or-later"},
    {"GLib and GIO",              "the accessibility thread's main loop and bus calls",              "LGPL-2.1-or-later"},
    {"libsystemd",                "writes the log to the journal, keeps one copy per session, notices waking", "LGPL-2.1-or-later"},
    {"SQLite",                    "stores the history and the personal data",                        "Public domain"},
    {"Hunspell",                  "tells known words from misrecognitions",                          "MPL-1.1, GPL-2.0 or LGPL-2.1"},
    {"SCOWL English word list",   "the words Hunspell knows (hunspell-en-us)",                       "SCOWL licence (permissive)"},
    {"libcurl",                   "downloads Whisper models over HTTPS",                             "curl licence"},
    {"OpenSSL (libcrypto)",       "checks the SHA-256 of models and downloads",                      "Apache-2.0"},
    {"ICU 72",                    "Unicode text: characters, normalisation and case folding",        "ICU licence (MIT)"},
    {"{fmt}",                     "formats text and log lines",                                      "MIT"},
    {"JSON for Modern C++",       "reads and writes the settings and data files",                    "MIT"},
    {"tl::expected",              "results that carry their errors",                                 "CC0-1.0"},
    {"Noto Sans and Noto Serif",  "the fonts of the windows and the pill",                           "OFL-1.1"},
    {"GCC runtime libraries",     "the C++ standard library and ggml's worker threads (libgomp)",    "GPL-3.0 with the GCC Runtime Library Exception"},
    {"GNU C Library",             "the C library",                                                   "LGPL-2.1-or-later"},
};
// clang-format on

inline constexpr std::span<const Acknowledgement> components{all};

} // namespace Acknowledgements

} // namespace quillotte
