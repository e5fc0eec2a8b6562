/*
 * Checks that the registry's speech and clean-up engines agree with the stored identifiers and
 * shown names, and that it builds the right clean-up engine for the settings and services it is
 * given. The two tests about model files use a real folder under the temporary directory, a
 * four-letter text file in place of a model, and a model function that returns null. They change
 * settings, files and services step by step, so what each check sees depends on the steps before
 * it.
 */
#include "ZudavavozIze/App/EngineRegistry.h"

#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"

#include <gtest/gtest.h>

#include "Platform/LanguageModel/LanguageModelLocation.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace quillotte {
namespace {

// The registry and the names people see agree, and every engine a setting
// can name (bar the phone-only one, read as Whisper) has a row of its own.
TEST(EngineRegistry, EveryStoredIdentifierHasOneRowWithItsShownName) {
    std::set<std::string_view> speech;
    for (const SpeechEngineRegistration& row : EngineRegistry::speechEngines()) {
        // insert reports false for an identifier that is already in the set, which is how a second
        // row with the same identifier is caught. The filled set then serves the check for
        // completeness.
        EXPECT_TRUE(speech.insert(row.identifier).second) << row.identifier << " twice";
        EXPECT_EQ(row.displayName, EngineDisplayNames::speechEngineName(row.identifier));
        EXPECT_NE(row.make, nullptr) << row.identifier;
    }
    for (std::string_view id : EngineDisplayNames::speechEngineIdentifiers) {
        if (id != coreAIEngineIdentifier) {
            EXPECT_TRUE(speech.contains(id)) << id;
        }
    }

    std::set<std::string_view> cleanup;
    for (const CleanupEngineRegistration& row : EngineRegistry::cleanupEngines()) {
        EXPECT_TRUE(cleanup.insert(row.identifier).second) << row.identifier << " twice";
        EXPECT_EQ(row.displayName, EngineDisplayNames::cleanupEngineName(row.identifier));
        EXPECT_NE(row.make, nullptr) << row.identifier;
    }
    // Here the two sets must be equal, so a row without a listed identifier fails as surely as an
    // identifier without a row. The speech check above looks only for missing rows.
    EXPECT_EQ(cleanup, (std::set<std::string_view>(EngineDisplayNames::cleanupEngineIdentifiers.begin(),
                                                   EngineDisplayNames::cleanupEngineIdentifiers.end())));
}

// The model file chosen for clean-up is looked for where the engine would
// load it; what is missing has the rules clean up, and the Clean-up pane
// says "No model file" from the same answer.
TEST(EngineRegistry, ACleanupModelThatIsNotInPlaceIsSaidAndTheRulesCleanUp) {
    const auto folder = std::filesystem::temp_directory_path() / ("quillotte-registry-" + std::to_string(::getpid()));
    // The model folder exists but is empty, so at first it is only the file that is missing.
    std::filesystem::create_directories(platform::LanguageModelLocation::folder(folder));
    AppSettings settings{SettingsStore::inMemory()};
    CleanupEngineServices services;
    services.dataFolder = folder;
    // The function is set, which counts as having a model runtime, even though it returns null
    // when called. Emptying the function further down is what stands for a build without one.
    services.languageModel = [](const std::filesystem::path&) -> std::shared_ptr<platform::LanguageModel> {
        return nullptr;
    };
    settings.cleanupEngineIdentifier = std::string(appleOnDeviceCleanupIdentifier);
    settings.store().setValue(std::string("tidy.gguf"), platform::LanguageModelLocation::fileSetting);
    const auto missing = EngineRegistry::missingCleanupModel(settings, services);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("tidy.gguf"), std::string::npos) << *missing;
    // The setting still names the on-device engine; only the engine that gets built changes to the
    // rules.
    EXPECT_EQ(EngineRegistry::makeCleanupEngine({}, settings, services)->identifier(), ruleBasedCleanupIdentifier);

    settings.store().setValue(std::string("../tidy.gguf"), platform::LanguageModelLocation::fileSetting);
    EXPECT_TRUE(EngineRegistry::missingCleanupModel(settings, services)) << "a name that leaves the folder";

    // The stream is a temporary that closes at the end of this statement, so the file is on disk
    // before the next check looks for it.
    std::ofstream(platform::LanguageModelLocation::folder(folder) / "tidy.gguf") << "GGUF";
    settings.store().setValue(std::string("tidy.gguf"), platform::LanguageModelLocation::fileSetting);
    EXPECT_EQ(EngineRegistry::missingCleanupModel(settings, services), std::nullopt);
    // The file is in place by now, so the runtime is the only thing that can be missing.
    services.languageModel = nullptr;
    EXPECT_TRUE(EngineRegistry::missingCleanupModel(settings, services)) << "a build without a model runtime";

    // The runtime is still absent, which shows that the rules are not held up by it.
    settings.cleanupEngineIdentifier = std::string(ruleBasedCleanupIdentifier);
    EXPECT_EQ(EngineRegistry::missingCleanupModel(settings, services), std::nullopt) << "the rules need no model";
    std::filesystem::remove_all(folder);
}

// The re-clean lab runs an on-device engine of its own, whichever engine
// dictations use: the 2.5 s limit, not scaled with the transcript, echo
// recovery on, no speaker profile and only the standard spoken commands.
TEST(EngineRegistry, TheReCleanLabMakesItsOwnOnDeviceEngine) {
    const auto folder = std::filesystem::temp_directory_path() / ("quillotte-lab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(platform::LanguageModelLocation::folder(folder));
    std::ofstream(platform::LanguageModelLocation::folder(folder) / "tidy.gguf") << "GGUF";
    // Declared before the services and the engines, so it is destroyed after them; they hold
    // strands and a clock that belong to it.
    ManualScheduler scheduler;
    AppSettings settings{SettingsStore::inMemory()};
    settings.store().setValue(std::string("tidy.gguf"), platform::LanguageModelLocation::fileSetting);
    CleanupEngineServices services;
    services.dataFolder = folder;
    services.languageModel = [](const std::filesystem::path&) -> std::shared_ptr<platform::LanguageModel> {
        return nullptr;
    };
    services.makeActorExecutor = [&scheduler]() -> SerialExecutor& { return scheduler.makeStrand(); };
    services.clock = &scheduler.continuousClock();
    // Choosing the rules for dictations must make no difference to the lab, so both choices have
    // to give the same configuration.
    for (std::string_view chosen : {appleOnDeviceCleanupIdentifier, ruleBasedCleanupIdentifier}) {
        SCOPED_TRACE(std::string(chosen));
        settings.cleanupEngineIdentifier = std::string(chosen);
        // The cast gives null for an engine of another type as well as for no engine, so the one
        // ASSERT covers both.
        auto lab = std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(
            EngineRegistry::makeLabOnDeviceEngine(settings, services));
        ASSERT_TRUE(lab);
        const auto& made = lab->configuration();
        EXPECT_EQ(made.timeout, milliseconds(2500));
        EXPECT_FALSE(made.scalesTimeoutWithLength);
        EXPECT_TRUE(made.recoversFromEcho);
        EXPECT_EQ(made.speakerProfile, CleanupSpeakerProfile{});
        EXPECT_EQ(made.commandOptions, SpokenCommandOptions::standard());
    }
    // The session's engine over the same file keeps the speaker and the scaled limit.
    settings.cleanupEngineIdentifier = std::string(appleOnDeviceCleanupIdentifier);
    // The text in the first argument is what makes this engine's speaker profile differ from the
    // empty one the lab has.
    auto session = std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(
        EngineRegistry::makeCleanupEngine({"Anna writes about gardens."}, settings, services));
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->configuration().scalesTimeoutWithLength);
    EXPECT_NE(session->configuration().speakerProfile, CleanupSpeakerProfile{});

    // The on-device identifier stays chosen while its file goes. makeCleanupEngine would turn to
    // the rules in that case; the lab gets a null pointer, which its caller has to expect.
    std::filesystem::remove_all(folder);
    EXPECT_EQ(EngineRegistry::makeLabOnDeviceEngine(settings, services), nullptr) << "no model file, no engine";
}

} // namespace
} // namespace quillotte
