/*
 * Guards against symbol names that have no drawing, which would otherwise show up as missing icons
 * at run time. One test scans the source tree for quoted dotted names near code that speaks of
 * symbols or icons, then adds the names that functions return for onboarding steps, voice personas
 * and settings panes. Each name found must be known to SymbolImage. The scan works on text, line
 * by line, so it depends on how the sources are laid out.
 */
#include "DictationCore/Insights/Voice/VoicePersona.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Onboarding/SetupFlow.h"
#include "ZudavavozIze/SettingsWindow/SettingsPane.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

using testing::ensureApplication;

// The dotted symbol names ("waveform.badge.mic") the sources name on a line
// that speaks of a symbol or an icon, or inside a function that does, with
// the file that names each.
std::map<std::string, std::string> symbolNamesInSources() {
    // Two or more lower-case words joined by dots, inside quotes. A single word such as "waveform"
    // does not match, and a quoted lower-case file name on a scanned line would.
    static const std::regex literal(R"re("([a-z]+(?:\.[a-z]+)+)")re");
    std::map<std::string, std::string> found;
    for (const char* library : {"DictationCore", "DictationData", "DictationUI", "ZudavavozIze"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUILLOTTE_SOURCE_DIR) / library)) {
            const fs::path& path = entry.path();
            // Tests may name symbols that do not exist, as "no.such.symbol" below does.
            if (path.string().find("/tests/") != std::string::npos) continue;
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            std::ifstream in(path);
            std::string line, function;
            while (std::getline(in, line)) {
                // An unindented line with a parenthesis is taken for the start of a function and
                // remembered until the next one. An indented return "waveform.slash"; under a
                // symbolName(...) signature therefore counts, though the line itself says nothing
                // of symbols.
                if (!line.empty() && std::string(" \t}#/").find(line[0]) == std::string::npos &&
                    line.find('(') != std::string::npos)
                    function = line;
                // "ymbol" covers both Symbol and symbol.
                const auto speaksOfSymbols = [](const std::string& text) {
                    return text.find("ymbol") != std::string::npos || text.find("icon") != std::string::npos ||
                           text.find("Icon") != std::string::npos;
                };
                if (!speaksOfSymbols(line) && !speaksOfSymbols(function)) continue;
                // Group 1 is the name without its quotes. emplace keeps the first file for a name
                // used in several, and the order of the directory walk is unspecified, so the file
                // reported is one of the users.
                for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
                    found.emplace((*it)[1].str(), path.lexically_relative(QUILLOTTE_SOURCE_DIR).string());
            }
        }
    }
    return found;
}

TEST(SymbolNames, EverySymbolTheCodeNamesHasADrawing) {
    ensureApplication();
    const auto named = symbolNamesInSources();
    // The scan must see the status item's names, or it has gone blind.
    ASSERT_TRUE(named.contains("waveform.badge.mic"));
    ASSERT_TRUE(named.contains("waveform.slash"));
    // EXPECT rather than ASSERT, so one run lists all the names without a drawing.
    for (const auto& [name, file] : named) EXPECT_TRUE(SymbolImage::exists(name)) << name << " named in " << file;

    // Names the scan can miss: single words, and what the functions return. Going through allCases
    // means that a newly added step, persona or pane is checked without a change here.
    std::set<std::string> produced{"waveform", "checkmark", "waveform.badge.exclamationmark"};
    for (const OnboardingStep step : allCases<OnboardingStep>()) produced.emplace(stepSymbolName(step));
    for (const VoicePersona persona : allCases<VoicePersona>()) produced.emplace(symbolName(persona));
    for (const SettingsPane pane : allCases<SettingsPane>()) produced.emplace(SettingsPanes::symbolName(pane));
    for (const std::string& name : produced) EXPECT_TRUE(SymbolImage::exists(name)) << name;
}

// Shows that exists() can answer no; if it could not, the test above would pass for any name.
TEST(SymbolNames, AnEmptyOrUnknownNameHasNoDrawing) {
    ensureApplication();
    EXPECT_FALSE(SymbolImage::exists(""));
    EXPECT_FALSE(SymbolImage::exists("no.such.symbol"));
}

} // namespace
} // namespace quillotte
