// The texts people read name what is true on this desktop: no vendor of
// another platform, its devices, services or keys. Identifiers (stored
// engine ids, symbol names) are not texts and are not checked.
#include "DictationCore/Cleanup/CleanupEngineAvailability.h"
#include "DictationCore/Session/SessionErrorText.h"
#include "DictationCore/Settings/BackgroundWork.h"
#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Support/ForeignPlatformWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace quillotte {
namespace {

// An empty text passes, since no word is found in it. The failing text is printed with the
// failure, because the callers collect many texts before one check and the line alone would not
// tell which one failed.
void expectTrueOfLinux(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) EXPECT_EQ(foreignPlatformWord(text), std::nullopt) << text;
}

// Matching goes by whole words, whatever their case: "pineapple", "machine" and "Docker" hold a
// listed word inside a longer one and give nothing. Punctuation around a word does not hide it, so
// "(this Mac)." still gives "mac", and neither does a straight or curly apostrophe with an s.
TEST(ForeignPlatformWords, FindsTheWordsOfAnotherPlatformAndOnlyWords) {
    // Each row pairs a text with the word expected back, in lower case, or nullopt. Phrases need
    // all their words together: "Press the Globe key" gives "globe key" but "globe emoji" gives
    // nothing. Two rows depend on their surroundings: "System Settings" is found alone but not
    // after "KDE", and a name inside a dotted identifier is left alone.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"Apple, general", "apple"},
        {"Use Apple\u2019s model for now", "apple"},
        {"Apple's private cloud", "apple"},
        {"this Mac cannot run the model", "mac"},
        {"Core AI needs macOS 27", "macos"},
        {"Sign in to iCloud on this computer", "icloud"},
        {"Keep it in the Dock", "dock"},
        {"Press the Globe key", "globe key"},
        {"1. Xcode, both targets", "xcode"},
        {"A TestFlight build carries it.", "testflight"},
        {"Pocketsphinx, general", std::nullopt},
        {"a pineapple and a machine", std::nullopt},
        {"Docker and macro", std::nullopt},
        {"globe emoji", std::nullopt},
        {"Open System Settings", "system settings"},
        {"GNOME Settings or KDE System Settings", std::nullopt},
        {"--engine apple.speech-transcriber, com.apple.Terminal", std::nullopt},
        {"(this Mac).", "mac"},
        {"Show my streak in the menu bar", "menu bar"},
        {"Input Monitoring is off", "input monitoring"},
        {"the tray menu, a bar chart", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, word] : cases) EXPECT_EQ(foreignPlatformWord(text), word) << text;
}

TEST(TextsTrueOfLinux, EngineNamesAndAvailability) {
    std::vector<std::string> texts;
    // Walking the identifier lists, and not a copy of them here, brings an engine added to a list
    // under this check without a change to the test.
    for (const auto id : EngineDisplayNames::speechEngineIdentifiers)
        texts.push_back(EngineDisplayNames::speechEngineName(id));
    for (const auto id : EngineDisplayNames::cleanupEngineIdentifiers)
        texts.push_back(EngineDisplayNames::cleanupEngineName(id));
    using A = CleanupEngineAvailability;
    // A state without a label yields an empty text, which passes. These factories are listed by
    // hand, so a new state has to be added here to be covered.
    for (const A& availability :
         {A::appleIntelligenceOff(), A::deviceNotEligible(), A::modelNotReady(), A::serverNotRunning()})
        texts.push_back(availability.labText().value_or(""));
    expectTrueOfLinux(texts);
    // The stored identifier keeps its old spelling while the name shown for it differs, so
    // changing the one must not change the other.
    EXPECT_EQ(EngineDisplayNames::speechEngineName("apple.speech-transcriber"), "Pocketsphinx, general")
        << "the built-in recogniser by its real name";
}

// The fixed texts are checked as a list, and then the lines built from facts, because a built line
// may hold wording that depends on the facts.
TEST(TextsTrueOfLinux, BackgroundWorkLines) {
    std::vector<std::string> texts(BackgroundWork::Texts::all.begin(), BackgroundWork::Texts::all.end());
    // One pass has the five varying facts off and one has them on, so both wordings of a line are
    // gathered. buildsSpeechModel stays true in both passes, which lets speechModelIsBuilt be seen
    // as false and as true.
    for (const bool on : {false, true}) {
        BackgroundWorkFacts facts;
        facts.buildsSpeechModel = true;
        facts.speechModelIsBuilt = on;
        facts.syncIsOn = on;
        facts.learnsFromEdits = on;
        facts.cleanupRunsOnDevice = on;
        facts.startsAtLogin = on;
        for (const BackgroundWorkLine& line : BackgroundWork::lines(facts)) {
            texts.push_back(line.title);
            texts.push_back(line.state);
            texts.push_back(line.reason);
        }
    }
    expectTrueOfLinux(texts);
}

// The sentence is what the user reads, so neither the name of the error case nor the engine's code
// may show through in it.
TEST(SessionErrorText, EveryFailureHasASentenceAndNoCaseName) {
    const std::vector<SessionError> errors{
        SessionError::speechEngineFailed("empty"),       SessionError::speechEngineFailed("noSpeech"),
        SessionError::speechEngineFailed("finalise"),    SessionError::speechEngineFailed("finaliseTimedOut"),
        SessionError::speechEngineFailed("audioFormat"), SessionError::speechEngineFailed("whisper.decode"),
        SessionError::insertionFailed(InsertionError{}), SessionError::microphonePermissionDenied(),
        SessionError::microphoneUnavailable(),           SessionError::inputMonitoringPermissionDenied(),
        SessionError::speechEngineUnavailable(),         SessionError::cancelled(),
    };
    std::vector<std::string> texts;
    for (const SessionError& error : errors) {
        const std::string sentence = SessionErrorText::sentence(error);
        texts.push_back(sentence);
        EXPECT_TRUE(sentence.ends_with(".")) << sentence;
        // A case name that is a plain word ("cancelled") may be a word of the sentence.
        const std::string_view name = caseName(error);
        // A capital inside the name marks it as an identifier: "speechEngineFailed" is looked for
        // in the sentence, "cancelled" is not. The cast is needed because std::isupper is
        // undefined for a negative char.
        if (std::any_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); })) {
            EXPECT_EQ(sentence.find(name), std::string::npos) << sentence;
        }
        // Only this case carries a code. The codes above must not be empty strings, since find
        // would report an empty one at position 0 and fail the check.
        if (const auto* failed = error.getIf<SessionError::SpeechEngineFailed>()) {
            EXPECT_EQ(sentence.find(failed->code), std::string::npos) << sentence;
        }
    }
    expectTrueOfLinux(texts);
    EXPECT_EQ(SessionErrorText::sentence(SessionError::speechEngineFailed("empty")),
              "Nothing was heard. Hold the trigger key, speak, then let go.")
        << "silence is the user's to fix, and says how";
    // A code from inside one engine gets the general sentence, unlike "empty", which has advice of
    // its own.
    EXPECT_EQ(SessionErrorText::sentence(SessionError::speechEngineFailed("whisper.decode")),
              "The speech engine failed. Try again.");
}

} // namespace
} // namespace quillotte
