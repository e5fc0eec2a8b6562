/*
 * Pins down the order, count, cap and equality of the phrase groups in SpeechEngineConfiguration,
 * and how several value types that carry text compare and hash. Much of it rests on two spellings
 * of one word that differ in bytes but count as the same text. They have to agree as group names,
 * as phrases, as fields and in hashes, or the same word would turn up as two different ones.
 */
#include "DictationCore/Cleanup/CleanupMishearing.h"
#include "DictationCore/Speech/SpeechEngineConfiguration.h"
#include "DictationCore/Speech/SpeechEngineSessionDescriptor.h"
#include "DictationCore/Speech/TranscriptUpdate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

using Strings = std::vector<std::string>;

// In UTF-8 this takes five bytes and the other spelling six, so a plain std::string comparison
// would call them different.
const std::string kComposed = "caf\u00E9";   // é as one scalar
const std::string kDecomposed = "cafe\u0301"; // e and a combining acute

// The groups come sorted by name, so "dictionary" with P3 goes before "learned" although it was
// written second. Inside a group nothing is sorted: P2 stays ahead of P1.
TEST(SpeechEngineConfiguration, GroupsByNameThenStoredOrder) {
    SpeechEngineConfiguration configuration;
    configuration.contextualStrings = {{"learned", {"P2", "P1"}}, {"dictionary", {"P3"}}};
    EXPECT_EQ(configuration.allContextualStrings(), (Strings{"P3", "P2", "P1"}));
    EXPECT_EQ(configuration.contextualStringCount(), 3u);
}

// The last key is spelled with a plain e, and by raw bytes "cafe" would sort before "caff". In
// composed form its fourth scalar is U+00E9, which is above f at U+0066, so "c" has to come last.
TEST(SpeechEngineConfiguration, GroupOrderIsScalarOrderOfCanonicalForms) {
    SpeechEngineConfiguration configuration;
    // "Zeta" sorts before "alpha" (scalar order, not a locale's), and "é"
    // after "f" however it is spelled.
    configuration.contextualStrings = {{"alpha", {"a"}}, {"Zeta", {"z"}}, {kDecomposed, {"c"}}, {"caff", {"f"}}};
    EXPECT_EQ(configuration.allContextualStrings(), (Strings{"z", "a", "f", "c"}));
}

TEST(SpeechEngineConfiguration, CanonicallyEquivalentGroupNamesAreOneGroup) {
    SpeechEngineConfiguration configuration;
    configuration.contextualStrings[kComposed].push_back("one");
    // This finds the entry made by the line above and appends to it; with keys compared by bytes
    // there would be two groups of one phrase each.
    configuration.contextualStrings[kDecomposed].push_back("two");
    EXPECT_EQ(configuration.contextualStrings.size(), 1u);
    EXPECT_EQ(configuration.allContextualStrings(), (Strings{"one", "two"}));
}

// The cap is only reported. Going past it neither shortens the list nor refuses a phrase.
TEST(SpeechEngineConfiguration, AdvisoryCap) {
    SpeechEngineConfiguration configuration;
    EXPECT_TRUE(configuration.allContextualStrings().empty());
    EXPECT_EQ(configuration.contextualStringCount(), 0u);
    EXPECT_FALSE(configuration.exceedsContextualStringCap());

    // Equal phrases are counted one by one, so sixty copies use up sixty places: 60 + 40 is
    // exactly 100, and one more goes over.
    configuration.contextualStrings["a"] = Strings(60, "x");
    configuration.contextualStrings["b"] = Strings(40, "y");
    EXPECT_EQ(configuration.contextualStringCount(), 100u);
    EXPECT_FALSE(configuration.exceedsContextualStringCap()) << "exactly the cap does not exceed it";

    configuration.contextualStrings["b"].push_back("z");
    EXPECT_TRUE(configuration.exceedsContextualStringCap());
    EXPECT_EQ(configuration.allContextualStrings().size(), 101u) << "nothing is cut";
}

// Each block starts from a fresh copy of base and alters one thing, so a failing line points at
// the part that equality overlooks.
TEST(SpeechEngineConfiguration, EqualityComparesEveryField) {
    const SpeechEngineConfiguration base{
        "en_US", {{"dictionary", {kComposed}}}, false, SpeechEnginePreset::longDictation,
        CustomLanguageModel{"/models/custom.lm", std::nullopt, 0.5}};
    auto same = base;
    same.contextualStrings = {{"dictionary", {kDecomposed}}};
    EXPECT_EQ(base, same) << "phrases compare by canonical equivalence";

    auto reordered = base;
    reordered.contextualStrings = {{"dictionary", {kComposed, "b"}}};
    EXPECT_NE(base, reordered);

    auto otherPreset = base;
    otherPreset.preset = SpeechEnginePreset::shortDictation;
    EXPECT_NE(base, otherPreset);

    auto noWeight = base;
    // The model itself stays; only its weight becomes absent, which must differ from 0.5.
    noWeight.customLanguageModel->weight.reset();
    EXPECT_NE(base, noWeight);

    auto withVocabulary = base;
    withVocabulary.customLanguageModel->compiledVocabularyURL = "/models/custom.vocab";
    EXPECT_NE(base, withVocabulary);

    auto noModel = base;
    noModel.customLanguageModel.reset();
    EXPECT_NE(base, noModel);
}

TEST(SpeechEnginePreset, RawValues) {
    EXPECT_EQ(fromRawValue<SpeechEnginePreset>("shortDictation"), SpeechEnginePreset::shortDictation);
    EXPECT_EQ(fromRawValue<SpeechEnginePreset>("medium"), std::nullopt);
}

TEST(CanonicalText, ValueTypesCompareAndHashByCanonicalEquivalence) {
    EXPECT_EQ((TranscriptUpdate{kComposed, true}), (TranscriptUpdate{kDecomposed, true}));
    EXPECT_EQ((CleanupMishearing{kComposed, "x"}), (CleanupMishearing{kDecomposed, "x"}));
    // Equal values must have equal hashes, or a hashed container could miss an entry stored under
    // the other spelling.
    EXPECT_EQ(std::hash<CleanupMishearing>{}({kComposed, "x"}), std::hash<CleanupMishearing>{}({kDecomposed, "x"}));
    // Swapping the two fields must change the hash here, which a plain XOR of the field hashes
    // would not do.
    EXPECT_NE(std::hash<CleanupMishearing>{}({"a", "b"}), std::hash<CleanupMishearing>{}({"b", "a"}));

    const SpeechEngineSessionDescriptor descriptor{"whisper", "", "en_US", {kComposed}};
    const SpeechEngineSessionDescriptor equivalent{"whisper", "", "en_US", {kDecomposed}};
    EXPECT_EQ(descriptor, equivalent);
    EXPECT_EQ(std::hash<SpeechEngineSessionDescriptor>{}(descriptor),
              std::hash<SpeechEngineSessionDescriptor>{}(equivalent));
    EXPECT_NE(descriptor, (SpeechEngineSessionDescriptor{"whisper", "", "en_US", {}}));
}

} // namespace
} // namespace quillotte
