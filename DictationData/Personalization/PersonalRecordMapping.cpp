/*
 * Copies stored rows into plain records, with one overload per row type, so callers can keep the
 * values without holding the row. Most fields are copied as stored; a few go through a row method
 * or a conversion that turns a stored form into a typed value. Nothing here changes a row, saves
 * or reports an error.
 */
#include "DictationData/Personalization/PersonalRecordMapping.h"

#include "DictationData/Models/AppStyleOverride.h"
#include "DictationData/Models/CleanupRule.h"
#include "DictationData/Models/CustomKind.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/LearnedRuleExample.h"
#include "DictationData/Models/Snippet.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Models/SyncedSettings.h"

#include "DictationCore/Cleanup/AppCategory.h"

#include <algorithm>

namespace quillotte::PersonalRecordMapping {

// The values are matched to the record's members by position, so their order must follow the
// record's declaration. Two neighbours of the same type, such as the flags, could be swapped and
// still compile.
DictionaryTermRecord record(const DictionaryTerm& row) {
    return DictionaryTermRecord{row.get(DictionaryTerm::identifier),    row.get(DictionaryTerm::term),
                                row.get(DictionaryTerm::replacement),   row.get(DictionaryTerm::pronunciation),
                                row.get(DictionaryTerm::isStarred),     row.get(DictionaryTerm::usageCount),
                                row.get(DictionaryTerm::isLearned),     row.get(DictionaryTerm::isEnabled),
                                row.get(DictionaryTerm::allowsFuzzyMatch), row.get(DictionaryTerm::createdAt),
                                row.get(DictionaryTerm::modifiedAt)};
}

// Filled by position as well: a member added in the middle of the record shifts the values after
// it.
SnippetRecord record(const Snippet& row) {
    return SnippetRecord{row.get(Snippet::identifier), row.get(Snippet::trigger),   row.get(Snippet::expansion),
                         row.get(Snippet::isEnabled),  row.get(Snippet::usageCount), row.get(Snippet::createdAt),
                         row.get(Snippet::modifiedAt)};
}

// The order value is only copied; sorting the rules by it is left to whoever collects the records.
CleanupRuleRecord record(const CleanupRule& row) {
    return CleanupRuleRecord{row.get(CleanupRule::identifier), row.get(CleanupRule::subjectKey),
                             row.get(CleanupRule::builtInKey), row.get(CleanupRule::text),
                             row.get(CleanupRule::isEnabled),  row.get(CleanupRule::order)};
}

// Assigned by name, so the order of these lines does not matter, but a new record member keeps its
// default until a line is added here.
CustomKindRecord record(const CustomKind& row) {
    CustomKindRecord r;
    r.identifier = row.get(CustomKind::identifier);
    r.name = row.get(CustomKind::name);
    r.markCategoryRawValue = row.get(CustomKind::markCategoryRawValue);
    r.initialLetter = row.get(CustomKind::initialLetter);
    // The rules come from a method of the row rather than a plain field read, so callers receive
    // them in the form the record uses.
    r.rules = row.rules();
    r.sortOrder = row.get(CustomKind::sortOrder);
    r.isEnabled = row.get(CustomKind::isEnabled);
    r.createdAt = row.get(CustomKind::createdAt);
    r.modifiedAt = row.get(CustomKind::modifiedAt);
    return r;
}

// Kind, state and evidence are read through the row's own methods, the same ones the rule queries
// and edits use, so a record agrees with what those act on.
LearnedRuleRecord record(const LearnedRule& row) {
    LearnedRuleRecord r;
    r.identifier = row.get(LearnedRule::identifier);
    r.before = row.get(LearnedRule::beforeText);
    r.after = row.get(LearnedRule::afterText);
    r.kind = row.kind();
    r.state = row.state();
    r.evidence = row.evidence();
    r.sourceDeviceName = row.get(LearnedRule::sourceDeviceName);
    r.isUserAdded = row.get(LearnedRule::isUserAdded);
    r.isMinedFromHistory = row.get(LearnedRule::isMinedFromHistory);
    r.createdAt = row.get(LearnedRule::createdAt);
    r.modifiedAt = row.get(LearnedRule::modifiedAt);
    // The relation may be unset, which is treated as having no examples. The sort works on this
    // local list and leaves the order held by the row alone.
    std::vector<std::shared_ptr<LearnedRuleExample>> examples = row.get(LearnedRule::examples).value_or(
        std::vector<std::shared_ptr<LearnedRuleExample>>{});
    std::stable_sort(examples.begin(), examples.end(), [](const auto& a, const auto& b) {
        // Only the capture time is compared: examples taken at 30, 10 and 20 seconds come out as
        // 10, 20, 30.
        return a->get(LearnedRuleExample::capturedAt) < b->get(LearnedRuleExample::capturedAt);
    });
    // Each example is copied by value too, so the record holds no pointer to an example row.
    for (const auto& e : examples)
        r.examples.push_back(LearnedRuleExampleRecord{
            e->get(LearnedRuleExample::identifier), e->get(LearnedRuleExample::beforeSpan),
            e->get(LearnedRuleExample::afterSpan), e->get(LearnedRuleExample::leadingContext),
            e->get(LearnedRuleExample::trailingContext), e->get(LearnedRuleExample::capturedAt)});
    return r;
}

SpeakerProfileRecord record(const SpeakerProfile& row) {
    return SpeakerProfileRecord{row.get(SpeakerProfile::identifier),         row.get(SpeakerProfile::text),
                                row.get(SpeakerProfile::generatedAt),        row.get(SpeakerProfile::sourceSessionCount),
                                row.get(SpeakerProfile::sourceCorrectionCount), row.get(SpeakerProfile::estimatedTokens)};
}

// The stored raw value of the tone is converted to an app category here, so callers do not handle
// the raw form.
AppStyleOverrideRecord record(const AppStyleOverride& row) {
    return AppStyleOverrideRecord{row.get(AppStyleOverride::identifier), row.get(AppStyleOverride::bundleIdentifier),
                                  appCategoryFromStoredRawValue(row.get(AppStyleOverride::toneProfileRawValue)),
                                  row.get(AppStyleOverride::isEnabled), row.get(AppStyleOverride::blocksInsertion)};
}

// Tone and retention come from row methods while the other values are plain fields; all are placed
// by position, so the two calls must keep their places among them.
SyncedSettingsRecord record(const SyncedSettings& row) {
    return SyncedSettingsRecord{row.get(SyncedSettings::identifier),
                                row.toneProfile(),
                                row.get(SyncedSettings::appAwareTone),
                                row.get(SyncedSettings::addsPunctuation),
                                row.retention(),
                                row.get(SyncedSettings::learnFromMyEdits),
                                row.get(SyncedSettings::typingBaselineWordsPerMinute),
                                row.get(SyncedSettings::updatedAt)};
}

} // namespace quillotte::PersonalRecordMapping
