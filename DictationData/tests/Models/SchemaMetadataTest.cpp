/*
 * Holds the expected schema of the models as a table and compares it with what their entity()
 * functions describe: field names in order, fields that allow cloud encryption, and declared
 * indexes. One parameterized test runs once for each table row, and a separate test looks at both
 * ends of the relationship between rules and examples. A field that is added, renamed, moved or
 * given another option makes the matching row fail, so table and model have to change together.
 */
#include "DictationData/Models/AppStyleOverride.h"
#include "DictationData/Models/CleanupRule.h"
#include "DictationData/Models/CustomKind.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/LearnedRuleExample.h"
#include "DictationData/Models/LocalAudioClip.h"
#include "DictationData/Models/Snippet.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Models/SyncedSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

// fields and encrypted follow the order of the fields in the entity, because the test collects
// both in one walk over them. indexes keeps the order of the index declaration, which may differ:
// Snippet has usageCount before createdAt, but its indexes name createdAt first. entity is a
// function pointer, so the schema is fetched when the test runs and not while the table is built.
struct SchemaRow {
    const char* name;
    const EntitySchema& (*entity)();
    std::vector<std::string_view> fields;
    std::vector<std::string_view> encrypted;
    std::vector<std::string_view> indexes;
};

// clang-format off
const SchemaRow schemas[] = {
    {"Dictation", &Dictation::entity,
     {"identifier", "createdAt", "dayKey", "timeZoneIdentifier", "rawTranscript", "cleanedText", "insertedText",
      "finalText", "finalTextUpdatedAt", "wasRawFallback", "rejectionReason", "speechEngineIdentifier",
      "speechModelBuild", "cleanupEngineIdentifier", "cleanupModelBuild", "insertionStrategy",
      "targetBundleIdentifier", "appCategory", "insertedWordCount", "holdDurationMilliseconds",
      "speechDurationMilliseconds", "transcriptionMilliseconds", "cleanupMilliseconds", "insertionMilliseconds",
      "wordsPerMinute", "wordsCorrectedCount", "dictionaryFixCount", "sourceDeviceName", "schemaVersion"},
     {"rawTranscript", "cleanedText", "insertedText", "finalText"}, {"createdAt", "dayKey"}},
    {"DailyRollup", &DailyRollup::entity,
     {"dayKey", "timeZoneIdentifier", "deviceName", "dictationCount", "insertedWordCount",
      "speechDurationMilliseconds", "rawFallbackCount", "correctedCount", "wordsCorrectedCount",
      "dictionaryFixCount", "computedAt", "schemaVersion"},
     {}, {"dayKey"}},
    {"LocalAudioClip", &LocalAudioClip::entity,
     {"identifier", "recordedAt", "durationMilliseconds", "byteCount", "sampleRate", "dictationIdentifier",
      "wasCorrected", "schemaVersion"},
     {}, {"recordedAt"}},
    {"Snippet", &Snippet::entity,
     {"identifier", "trigger", "expansion", "isEnabled", "usageCount", "createdAt", "modifiedAt", "schemaVersion"},
     {"trigger", "expansion"}, {"createdAt", "usageCount"}},
    {"SpeakerProfile", &SpeakerProfile::entity,
     {"identifier", "text", "generatedAt", "sourceSessionCount", "sourceCorrectionCount", "estimatedTokens",
      "sourceDeviceName", "schemaVersion"},
     {"text"}, {"generatedAt"}},
    {"SyncedSettings", &SyncedSettings::entity,
     {"identifier", "toneProfileRawValue", "appAwareTone", "addsPunctuation", "retentionRawValue",
      "learnFromMyEdits", "typingBaselineWordsPerMinute", "updatedAt", "sourceDeviceName", "schemaVersion"},
     {}, {"updatedAt"}},
    {"AppStyleOverride", &AppStyleOverride::entity,
     {"identifier", "bundleIdentifier", "toneProfileRawValue", "isEnabled", "blocksInsertion", "createdAt",
      "modifiedAt", "schemaVersion"},
     {}, {"bundleIdentifier"}},
    {"DictionaryTerm", &DictionaryTerm::entity,
     {"identifier", "term", "replacement", "pronunciation", "isStarred", "usageCount", "isLearned", "isEnabled",
      "allowsFuzzyMatch", "createdAt", "modifiedAt", "schemaVersion"},
     {"term", "replacement", "pronunciation"}, {"createdAt", "usageCount"}},
    {"CleanupRule", &CleanupRule::entity,
     {"identifier", "subjectKey", "builtInKey", "text", "isEnabled", "order", "createdAt", "modifiedAt",
      "schemaVersion"},
     {"text"}, {"subjectKey", "order"}},
    {"CustomKind", &CustomKind::entity,
     {"identifier", "name", "markCategoryRawValue", "initialLetter", "ruleLines", "sortOrder", "isEnabled",
      "createdAt", "modifiedAt", "schemaVersion"},
     {"name", "ruleLines"}, {"sortOrder", "createdAt"}},
    {"LearnedRule", &LearnedRule::entity,
     {"identifier", "beforeText", "afterText", "kindRawValue", "stateRawValue", "occurrences", "distinctSessions",
      "reversals", "lastSessionIdentifier", "sourceDeviceName", "isUserAdded", "isMinedFromHistory", "createdAt",
      "modifiedAt", "schemaVersion", "examples"},
     {"beforeText", "afterText"}, {"stateRawValue", "modifiedAt"}},
    {"LearnedRuleExample", &LearnedRuleExample::entity,
     {"identifier", "beforeSpan", "afterSpan", "leadingContext", "trailingContext", "capturedAt", "schemaVersion",
      "rule"},
     {"beforeSpan", "afterSpan", "leadingContext", "trailingContext"}, {}},
};
// clang-format on

class Schemas : public ::testing::TestWithParam<SchemaRow> {};

// Rebuilds the two name lists from the entity's metadata and compares them as whole vectors, so a
// missing, extra or misplaced field fails just as a renamed one does.
TEST_P(Schemas, ListFieldsInOrderWithTheirOptionsAndIndexes) {
    const SchemaRow& row = GetParam();
    const EntitySchema& entity = row.entity();
    EXPECT_EQ(entity.name, row.name);
    std::vector<std::string_view> names, encrypted;
    for (const FieldDescription& field : entity.metadata.fields) {
        names.push_back(field.name);
        if (field.allowsCloudEncryption) encrypted.push_back(field.name);
        // The only options: encryption on text, or a declared relationship.
        if (field.allowsCloudEncryption) {
            EXPECT_EQ(field.type, ValueType::string);
        }
        // Checked in both directions: a field with an option must have an attribute, and a plain
        // field must have none. LearnedRule's examples has one as a declared relationship; the
        // rule field of LearnedRuleExample is a relationship too, but undeclared, and has none.
        EXPECT_EQ(field.hasAttribute(), field.allowsCloudEncryption || (field.isRelationship() && field.relationship->isDeclared));
    }
    EXPECT_EQ(names, row.fields);
    EXPECT_EQ(encrypted, row.encrypted);
    if (row.indexes.empty()) {
        // An entity without indexes must have no declaration at all, not an empty one.
        // LearnedRuleExample is such a case.
        EXPECT_FALSE(entity.metadata.indexDeclaration.has_value());
    } else {
        // ASSERT rather than EXPECT, because the next line reads the optional and must not be
        // reached when it is empty.
        ASSERT_TRUE(entity.metadata.indexDeclaration.has_value());
        EXPECT_EQ(entity.metadata.indexDeclaration->fields, row.indexes);
    }
    // schemaVersion is the last field before any relationship, and defaults to 1.
    const auto version = *entity.fieldIndex("schemaVersion");
    // In LearnedRule schemaVersion has index 14 and only examples, index 15, follows it. In an
    // entity without relationships the loop does not run, which means schemaVersion is its very
    // last field.
    for (std::size_t i = version + 1; i < entity.fieldCount(); ++i) EXPECT_TRUE(entity.field(i).isRelationship());
    EXPECT_EQ(entity.field(version).defaultValue.make(), FieldValue(std::int64_t{1}));
}

// The entity's name becomes the end of the test's name, so a failure shows which model it belongs
// to. The names must therefore be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Models, Schemas, ::testing::ValuesIn(schemas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Schemas, TheOnlyRelationshipCascadesFromRulesToExamples) {
    // The relationship is described once from each side. Cascade on this side means that deleting
    // a rule deletes its examples too.
    const auto& examples = *LearnedRule::entity().field(LearnedRule::examples.index).relationship;
    EXPECT_TRUE(examples.isToMany);
    EXPECT_TRUE(examples.isDeclared);
    EXPECT_EQ(examples.deleteRule, DeleteRule::cascade);
    // Destination and inverse are held as text, so they must match the other entity's name and its
    // field's name letter by letter; the compiler does not notice when one of them is renamed.
    EXPECT_EQ(examples.destination, "LearnedRuleExample");
    EXPECT_EQ(examples.inverse, "rule");
    EXPECT_EQ(examples.minimumModelCount, 0);
    EXPECT_EQ(examples.maximumModelCount, 0);
    const auto& rule = *LearnedRuleExample::entity().field(LearnedRuleExample::rule.index).relationship;
    EXPECT_FALSE(rule.isToMany);
    EXPECT_FALSE(rule.isDeclared); // no attribute: the default rule
    // Nullify on the example's side: deleting an example leaves its rule in place.
    EXPECT_EQ(rule.deleteRule, DeleteRule::nullify);
}

} // namespace
} // namespace quillotte
