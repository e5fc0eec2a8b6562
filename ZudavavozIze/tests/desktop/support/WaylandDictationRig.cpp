/*
 * Carries a dictation test on Wayland from its preparation to its result: a recording, a home
 * folder with settings, a focused field, then one dictation. dictate presses the shortcut through
 * the portal, plays the recording into the test microphone, releases, and reads what arrived in
 * the field.
 */
#include "ZudavavozIze/tests/desktop/support/WaylandDictationRig.h"

#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace quillotte::testing::WaylandDictationRig {

namespace fs = std::filesystem;

std::optional<fs::path> goForward(const fs::path& work) {
    const fs::path raw = "/usr/share/pocketsphinx/test/data/goforward.raw";
    if (!fs::exists(raw)) return std::nullopt;
    const fs::path wav = work / "goforward.wav";
    // The raw file has no header, so sox must be told its format; "pad 0 1" adds nothing before
    // the speech and one second of silence after it. A failing sox gives none.
    const std::string command =
        "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " + raw.string() + " " + wav.string() + " pad 0 1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return wav;
}

fs::path homeWithStrategy(const fs::path& work, const char* strategy) {
    const fs::path home = work / "home";
    fs::create_directories(home / "config");
    std::string values = R"("dictation.onboarding.completed": {"bool": true})";
    // A null strategy leaves the key out of the settings. The name goes into the JSON unescaped,
    // so it must not contain quotes or backslashes.
    if (strategy) values += std::string(R"(, "dictation.insertion.defaultStrategy": {"string": ")") + strategy + "\"}";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // home is returned.
    std::ofstream(home / "config" / "defaults.json") << R"({"version": 1, "values": {)" << values << "}}";
    return home;
}

std::unique_ptr<FieldWindowProcess> focusedField(FieldToolkit toolkit, const std::vector<std::string>& arguments) {
    auto field = FieldWindowProcess::start(arguments, toolkit);
    if (!field) return nullptr;
    auto access = platform::AtspiTextFieldAccess::create();
    if (!access) {
        ADD_FAILURE() << "no accessibility bus";
        return nullptr;
    }
    // A running window is not enough, as text goes to whatever has the focus.
    if (!eventually([&] { return access->focusedField() != nullptr; })) {
        ADD_FAILURE() << "the field never had the focus on the accessibility bus";
        return nullptr;
    }
    return field;
}

std::string dictate(AppProcess& app, ShortcutsPortalProcess& portal, FieldWindowProcess& field,
                    const fs::path& recording, const std::string& expected) {
    const DesktopMicrophone microphone;
    // Counted before the press: with 2 so far, the wait below needs a third. Counting afterwards
    // could include this dictation already and wait for one that never comes.
    const std::size_t hearing = app.dictationsHearing();
    EXPECT_TRUE(portal.press());
    EXPECT_TRUE(app.waitUntilHearing(hearing)) << app.log();
    microphone.queue(recording);
    // The shortcut stays held until the whole recording has been played.
    EXPECT_TRUE(microphone.waitUntilPlayed(recording));
    EXPECT_TRUE(portal.release());
    // Keeps the last reading, so after a timeout the caller gets the text that was there instead
    // of the expected one.
    std::optional<FieldState> state;
    eventually(
        [&] {
            state = field.state();
            return state && state->text == expected;
        },
        std::chrono::seconds(30));
    return state ? state->text : "<no answer>";
}

} // namespace quillotte::testing::WaylandDictationRig
