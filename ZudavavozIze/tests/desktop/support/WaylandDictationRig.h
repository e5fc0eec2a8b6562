#pragma once

#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

class AppProcess;
class ShortcutsPortalProcess;

// What the end-to-end tests on the Wayland test desktops (sway and mutter)
// share: a real recording, a home with set-up done, another program's field
// that has the keyboard focus, and a dictation with the stand-in portal's
// shortcut held.
namespace WaylandDictationRig {

// "go forward ten meters" of pocketsphinx's test recordings, with a second
// of quiet after it, written into `work`; none without pocketsphinx-testdata
// or sox.
std::optional<std::filesystem::path> goForward(const std::filesystem::path& work);

// A home below `work` whose settings have set-up done and, when given, the
// default insertion strategy chosen.
std::filesystem::path homeWithStrategy(const std::filesystem::path& work, const char* strategy);

// Starts the field window and waits until its field has the keyboard focus
// as the accessibility bus tells it (the compositor gives a new window the
// focus). Fails the calling test (and returns null) when it does not.
std::unique_ptr<FieldWindowProcess> focusedField(FieldToolkit toolkit,
                                                 const std::vector<std::string>& arguments = {"--text", ""});

// Holds the portal's shortcut while `recording` plays, and returns what the
// field holds once it is `expected` (or after 30 s).
std::string dictate(AppProcess& app, ShortcutsPortalProcess& portal, FieldWindowProcess& field,
                    const std::filesystem::path& recording, const std::string& expected);

} // namespace WaylandDictationRig

} // namespace quillotte::testing
