/*
 * Checks what DictateFileRoad reads from an argument array, when it warns about a recording's
 * sample rate, and how OverlaySettingsStorage lays changes over a user's settings. The parse
 * helper turns a list of arguments into the count and array that a program start supplies. The
 * overlay test makes its writes through the overlay and then reads both storages, to show that one
 * has changed and the other has not.
 */
#include "ZudavavozIze/App/DictateFileRoad.h"
#include "ZudavavozIze/App/OverlaySettingsStorage.h"

#include "DictationCore/Settings/InMemorySettingsStorage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using ::testing::ElementsAre;

DictateFileRoad::Parsed parse(std::vector<const char*> arguments) {
    // The program's name takes the first place, as in a real argv, so a single "--print" arrives
    // with a count of 2. No null pointer closes the array; the count alone marks its end.
    arguments.insert(arguments.begin(), "quillotte");
    return DictateFileRoad::parse(int(arguments.size()), arguments.data());
}

TEST(DictateFileRoad, ReadsTheRequestOrSaysWhatIsWrong) {
    auto full =
        parse({"--dictate-file", "a.wav", "--engine", "apple.speech-transcriber", "--kind", "email", "--print"});
    ASSERT_TRUE(full.request) << full.error;
    EXPECT_EQ(full.request->file, "a.wav");
    EXPECT_EQ(full.request->engine, "apple.speech-transcriber");
    EXPECT_EQ(full.request->kind, AppCategory::email);
    EXPECT_TRUE(full.request->print);

    auto plain = parse({"--dictate-file", "b.wav"});
    ASSERT_TRUE(plain.request);
    EXPECT_FALSE(plain.request->print);
    // An engine that was not named stays empty here and is not replaced by a default.
    EXPECT_EQ(plain.request->engine, std::nullopt);

    auto own = parse({"--dictate-file", "a.wav", "--own-kind", "Shell notes"});
    ASSERT_TRUE(own.request);
    EXPECT_EQ(own.request->ownKind, "Shell notes");

    EXPECT_EQ(parse({"--print"}).error, "--dictate-file FILE.wav is missing");
    // Kinds are matched with their exact case, so "Email" is refused although "email" is known.
    EXPECT_EQ(parse({"--dictate-file", "a.wav", "--kind", "Email"}).error,
              "unknown writing kind: Email (known kinds: aiPrompt, workChat, personalChat, email, prose, "
              "codeAndTerminal)");
    EXPECT_EQ(parse({"--dictate-file"}).error, "--dictate-file needs a value");
    EXPECT_EQ(parse({"--dictate-file", "a.wav", "--bogus"}).error, "unknown option: --bogus");
}

TEST(DictateFileRoad, WarnsOfARecordingBelowTheRecognisersRate) {
    EXPECT_EQ(DictateFileRoad::lowRateWarning("call.wav", 8000),
              "call.wav is recorded at 8000 Hz, below the 16000 Hz the recogniser needs; expect words to be missed");
    // The limit itself is high enough: 16000 gives no warning, and neither does a higher rate.
    EXPECT_EQ(DictateFileRoad::lowRateWarning("a.wav", 16000), std::nullopt);
    EXPECT_EQ(DictateFileRoad::lowRateWarning("a.wav", 44100), std::nullopt);
}

TEST(OverlaySettingsStorage, ReadsTheUsersSettingsAndKeepsChangesToItself) {
    auto user = std::make_shared<InMemorySettingsStorage>(
        InMemorySettingsStorage::Values{{"engine.speech", SettingValue::ofString("apple.speech-transcriber")},
                                        {"sound.enabled", SettingValue::ofBool(false)}});
    OverlaySettingsStorage overlay(user);
    EXPECT_EQ(overlay.value("engine.speech"), SettingValue::ofString("apple.speech-transcriber"));
    overlay.setValue(SettingValue::ofString("whisper"), "engine.speech");
    // Writing no value has to be remembered as a removal. If the overlay merely forgot the key,
    // the read below would fall through to the user's false.
    overlay.setValue(std::nullopt, "sound.enabled");
    overlay.setValue(SettingValue::ofInt(3), "trigger.tapToLock");
    EXPECT_EQ(overlay.value("engine.speech"), SettingValue::ofString("whisper"));
    EXPECT_EQ(overlay.value("sound.enabled"), std::nullopt);
    // The keys are the user's two, less the removed sound.enabled, plus the new trigger.tapToLock.
    // engine.speech is in both storages and is listed once.
    EXPECT_THAT(overlay.allKeys(), ElementsAre("engine.speech", "trigger.tapToLock"));
    // The user's own settings are untouched.
    EXPECT_EQ(user->value("engine.speech"), SettingValue::ofString("apple.speech-transcriber"));
    EXPECT_EQ(user->value("sound.enabled"), SettingValue::ofBool(false));
    EXPECT_EQ(user->value("trigger.tapToLock"), std::nullopt);
}

} // namespace
} // namespace quillotte
