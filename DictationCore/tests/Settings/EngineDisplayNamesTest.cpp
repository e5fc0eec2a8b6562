/*
 * Pins the names shown to the user for speech and cleanup engine identifiers. Both lookups match
 * the identifier exactly and return an unrecognised one unchanged, so a legacy identifier such as
 * "ollama" has to be migrated before the lookup if it is to get a name.
 */
#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(EngineDisplayNames, SpeechEngines) {
    EXPECT_EQ(EngineDisplayNames::speechEngineName("apple.dictation-transcriber"),
              "Pocketsphinx, with your dictionary");
    EXPECT_EQ(EngineDisplayNames::speechEngineName("apple.speech-transcriber"), "Pocketsphinx, general");
    EXPECT_EQ(EngineDisplayNames::speechEngineName(whisperEngineIdentifier), "Large model");
    EXPECT_EQ(EngineDisplayNames::speechEngineName("coreai"), "Built-in large model") << "not migrated here";
    EXPECT_EQ(EngineDisplayNames::speechEngineName(""), "");
    // The capital A makes this an unknown identifier, so the input itself comes back.
    EXPECT_EQ(EngineDisplayNames::speechEngineName("Apple.speech-transcriber"), "Apple.speech-transcriber");
    // Since unknown identifiers are echoed, a result equal to id would mean that a listed engine
    // has no name.
    for (auto id : EngineDisplayNames::speechEngineIdentifiers)
        EXPECT_NE(EngineDisplayNames::speechEngineName(id), id) << "every listed engine has a name";
}

TEST(EngineDisplayNames, CleanupEngines) {
    EXPECT_EQ(EngineDisplayNames::cleanupEngineName("apple.on-device"), "Language model, on this device");
    EXPECT_EQ(EngineDisplayNames::cleanupEngineName("apple.private-cloud"), "Private cloud (not in this build)");
    EXPECT_EQ(EngineDisplayNames::cleanupEngineName("rule-based"), "Built-in rules");
    EXPECT_EQ(EngineDisplayNames::cleanupEngineName(""), "");
    EXPECT_EQ(EngineDisplayNames::cleanupEngineName("Apple.on-device"), "Apple.on-device");
    EXPECT_EQ(EngineDisplayNames::cleanupEngineName("ollama"), "ollama") << "the caller migrates first";
    // Compares order as well as contents, so reordering the list fails here too.
    EXPECT_EQ(EngineDisplayNames::cleanupEngineIdentifiers,
              (std::array<std::string_view, 3>{"apple.on-device", "apple.private-cloud", "rule-based"}));
}

} // namespace
} // namespace quillotte
