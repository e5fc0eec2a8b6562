#include "ZudavavozIze/App/EngineRegistry.h"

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
    EXPECT_EQ(cleanup, (std::set<std::string_view>(EngineDisplayNames::cleanupEngineIdentifiers.begin(),
                                                   EngineDisplayNames::cleanupEngineIdentifiers.end())));
}

// The model file chosen for clean-up is looked for where the engine would
// load it; what is missing has the rules clean up, and the Clean-up pane
// says "No model file" from the same answer.
TEST(EngineRegistry, ACleanupModelThatIsNotInPlaceIsSaidAndTheRulesCleanUp) {
    const auto folder = std::filesystem::temp_directory_path() / ("quillotte-registry-" + std::to_string(::getpid()));
    std::filesystem::create_directories(platform::LanguageModelLocation::folder(folder));
    AppSettings settings{SettingsStore::inMemory()};
    CleanupEngineServices services;
    services.dataFolder = folder;
    services.languageModel = [](const std::filesystem::path&) -> std::shared_ptr<platform::LanguageModel> {
        return nullptr;
    };
    settings.cleanupEngineIdentifier = std::string(appleOnDeviceCleanupIdentifier);
    settings.store().setValue(std::string("tidy.gguf"), platform::LanguageModelLocation::fileSetting);
    const auto missing = EngineRegistry::missingCleanupModel(settings, services);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("tidy.gguf"), std::string::npos) << *missing;
    EXPECT_EQ(EngineRegistry::makeCleanupEngine({}, settings, services)->identifier(), ruleBasedCleanupIdentifier);

    settings.store().setValue(std::string("../tidy.gguf"), platform::LanguageModelLocation::fileSetting);
    EXPECT_TRUE(EngineRegistry::missingCleanupModel(settings, services)) << "a name that leaves the folder";

    std::ofstream(platform::LanguageModelLocation::folder(folder) / "tidy.gguf") << "GGUF";
    settings.store().setValue(std::string("tidy.gguf"), platform::LanguageModelLocation::fileSetting);
    EXPECT_EQ(EngineRegistry::missingCleanupModel(settings, services), std::nullopt);
    services.languageModel = nullptr;
    EXPECT_TRUE(EngineRegistry::missingCleanupModel(settings, services)) << "a build without a model runtime";

    settings.cleanupEngineIdentifier = std::string(ruleBasedCleanupIdentifier);
    EXPECT_EQ(EngineRegistry::missingCleanupModel(settings, services), std::nullopt) << "the rules need no model";
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quillotte
