#include "ZudavavozIze/App/EngineRegistry.h"

#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"

#include <gtest/gtest.h>

#include <set>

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

} // namespace
} // namespace quillotte
