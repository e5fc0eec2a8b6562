/*
 * Keeps the speaker profile, the per-application style overrides and the synced settings. Each
 * coroutine hops to the store's executor, opens the working context and passes failures back as an
 * AnyError; changes made in the context are followed by a save. Profile and settings are kept as
 * one row each: saving clears the old rows before inserting, and reading keeps the newest of
 * several rows and deletes the others. Callers get records, identifiers or plain values instead of
 * the model rows. The tone lookup prefers a stored override and falls back to AppCatalog.
 */
#include "DictationData/Models/AppStyleOverride.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Models/SyncedSettings.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Records/StoreError.h"
#include "DictationData/Store/SchemaLimits.h"

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Text/Collation.h"
#include "DictationCore/Text/Graphemes.h"

#include "Platform/Log/Logger.h"

#include <algorithm>

namespace quillotte {

// --- Speaker profile ---

PersonalizationStore::Result<std::optional<SpeakerProfileRecord>> PersonalizationStore::speakerProfile() {
    // The hop has to come before workingContext(), so that all work on the context runs on the
    // store's executor.
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // The newest row must be at the front, because the loop below removes everything from index 1
    // on. Rows generated at 10:00, 12:00 and 11:00 are fetched as 12:00, 11:00, 10:00, and the
    // last two are removed.
    FetchDescriptor<SpeakerProfile> newestFirst;
    newestFirst.sortBy.emplace_back(SpeakerProfile::generatedAt, SortOrder::reverse);
    auto rows = (*context)->fetch(newestFirst);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    // Having no profile yet is a successful result with an empty optional, not an error.
    if (rows->empty()) co_return std::optional<SpeakerProfileRecord>();
    if (rows->size() > 1) {
        // Profiles saved on two devices meet through sync: the newest stays.
        for (std::size_t i = 1; i < rows->size(); ++i) (*context)->remove((*rows)[i]);
        if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    }
    co_return std::optional<SpeakerProfileRecord>(PersonalRecordMapping::record(*rows->front()));
}

// Replaces whatever profile is stored, so the returned record carries a new identifier after each
// save. The block and the device name are taken by value because the coroutine frame must own them
// across the hop.
PersonalizationStore::Result<SpeakerProfileRecord> PersonalizationStore::saveSpeakerProfile(SpeakerProfileBlock block,
                                                                                          std::string deviceName,
                                                                                          Date date) {
    co_await hop(executor());
    // The check runs before the context is opened, so a refused text leaves the stored profile as
    // it was. A text of exactly the maximum length passes; one character more is refused.
    if (static_cast<std::int64_t>(characterCount(block.text)) > SchemaLimits::maxSpeakerProfileLength)
        co_return tl::unexpected(
            AnyError(StoreError::tooLong("speaker profile", SchemaLimits::maxSpeakerProfileLength)));
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // The first star unwraps the result, the second the context it holds, so the error check has
    // to stay above this line.
    ModelContext& c = **context;
    if (auto removed = c.removeAll<SpeakerProfile>(); !removed) co_return tl::unexpected(AnyError(removed.error()));
    auto row = std::make_shared<SpeakerProfile>(Uuid::random(), date);
    row->set(SpeakerProfile::text, block.text);
    row->set(SpeakerProfile::sourceSessionCount, block.sessionCount);
    row->set(SpeakerProfile::sourceCorrectionCount, block.correctionCount);
    row->set(SpeakerProfile::estimatedTokens, block.estimatedTokens);
    row->set(SpeakerProfile::sourceDeviceName, deviceName);
    c.insert(row);
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    // The log line carries the token estimate, not the profile text.
    platform::Logger("Personalization").info("speaker profile saved tokens=%{public}ld", block.estimatedTokens);
    co_return PersonalRecordMapping::record(*row);
}

// --- Per-application styles ---

PersonalizationStore::Result<std::vector<AppStyleOverrideRecord>> PersonalizationStore::appStyleOverrides() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto rows = (*context)->fetch<AppStyleOverride>();
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    std::vector<AppStyleOverrideRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    // The fetch asks for no order, so the records are sorted here. Identifiers that compare as
    // equal keep the order in which they were fetched.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        return localizedStandardCompare(a.bundleIdentifier, b.bundleIdentifier) < 0;
    });
    co_return records;
}

namespace {

// Has three outcomes: an error when the fetch fails, a null pointer when the application has no
// override, and otherwise the row. Callers must check the result first and the pointer second.
tl::expected<std::shared_ptr<AppStyleOverride>, AnyError> overrideFor(ModelContext& context,
                                                                      const std::string& bundleIdentifier) {
    FetchDescriptor<AppStyleOverride> descriptor;
    descriptor.predicate = AppStyleOverride::bundleIdentifier == bundleIdentifier;
    descriptor.fetchLimit = 1;
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    if (rows->empty()) return std::shared_ptr<AppStyleOverride>();
    return rows->front();
}

} // namespace

// Updates the application's override or creates it when there is none. Both paths share the
// setters below, so the two cases cannot drift apart.
PersonalizationStore::Result<Uuid> PersonalizationStore::saveAppStyleOverride(std::string bundleIdentifier,
                                                                              std::optional<AppCategory> toneProfile,
                                                                              bool isEnabled, bool blocksInsertion,
                                                                              Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto found = overrideFor(**context, bundleIdentifier);
    if (!found) co_return tl::unexpected(found.error());
    std::shared_ptr<AppStyleOverride> row = *found;
    if (!row) {
        row = std::make_shared<AppStyleOverride>(Uuid::random(), bundleIdentifier, date);
        (*context)->insert(row);
    }
    // Having no tone profile is written as an empty string, which also overwrites a tone chosen
    // earlier.
    row->set(AppStyleOverride::toneProfileRawValue,
             toneProfile ? std::string(caseName(*toneProfile)) : std::string());
    row->set(AppStyleOverride::isEnabled, isEnabled);
    row->set(AppStyleOverride::blocksInsertion, blocksInsertion);
    row->set(AppStyleOverride::modifiedAt, date);
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    // An update returns the identifier the row already had; only a new row gets a new one.
    co_return row->get(AppStyleOverride::identifier);
}

PersonalizationStore::Result<void> PersonalizationStore::deleteAppStyleOverride(std::string bundleIdentifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    // Removes by predicate instead of through overrideFor, which would fetch one row at most.
    // Nothing here reports a missing override as notFound, unlike the deletions that go by
    // identifier.
    if (auto removed = (*context)->removeAll<AppStyleOverride>(AppStyleOverride::bundleIdentifier == bundleIdentifier);
        !removed)
        co_return tl::unexpected(AnyError(removed.error()));
    if (auto saved = (*context)->save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return tl::expected<void, AnyError>();
}

PersonalizationStore::Result<AppCategory> PersonalizationStore::toneProfileForApp(std::string bundleIdentifier) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    auto found = overrideFor(**context, bundleIdentifier);
    if (!found) co_return tl::unexpected(found.error());
    // A stored tone counts only if the override is enabled and its raw value still maps to a
    // category. A disabled override or an unknown value falls through to the catalog's category
    // for the application.
    if (*found && (*found)->get(AppStyleOverride::isEnabled))
        if (auto kind = appCategoryFromStoredRawValue((*found)->get(AppStyleOverride::toneProfileRawValue))) co_return *kind;
    co_return AppCatalog::category(bundleIdentifier);
}

// --- Synced settings ---

PersonalizationStore::Result<SyncedSettingsRecord> PersonalizationStore::syncedSettings() {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    FetchDescriptor<SyncedSettings> newestFirst;
    newestFirst.sortBy.emplace_back(SyncedSettings::updatedAt, SortOrder::reverse);
    auto rows = c.fetch(newestFirst);
    if (!rows) co_return tl::unexpected(AnyError(rows.error()));
    // The first read creates the settings row and saves it, so this getter can write. Later reads
    // then find that row instead of making another.
    if (rows->empty()) {
        auto row = std::make_shared<SyncedSettings>(Uuid::random(), now());
        c.insert(row);
        if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
        co_return PersonalRecordMapping::record(*row);
    }
    // Several rows are reduced to the newest, as for the speaker profile. With a single row
    // nothing is removed and no save is made.
    if (rows->size() > 1) {
        for (std::size_t i = 1; i < rows->size(); ++i) c.remove((*rows)[i]);
        if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    }
    co_return PersonalRecordMapping::record(*rows->front());
}

// Replaces the settings as a whole: there is no merge with the stored row, so the caller must pass
// each value it wants to keep. To change one setting, start from the record that syncedSettings()
// returns.
PersonalizationStore::Result<SyncedSettingsRecord> PersonalizationStore::saveSyncedSettings(
    SyncedSettingsRecord settings, std::string deviceName, Date date) {
    co_await hop(executor());
    auto context = workingContext();
    if (!context) co_return tl::unexpected(context.error());
    ModelContext& c = **context;
    if (auto removed = c.removeAll<SyncedSettings>(); !removed) co_return tl::unexpected(AnyError(removed.error()));
    auto row = std::make_shared<SyncedSettings>(Uuid::random(), date);
    // Tone and retention go through the row's own setters, while the other values are written to
    // their fields directly.
    row->setToneProfile(settings.toneProfile);
    row->set(SyncedSettings::appAwareTone, settings.appAwareTone);
    row->set(SyncedSettings::addsPunctuation, settings.addsPunctuation);
    row->setRetention(settings.retention);
    row->set(SyncedSettings::learnFromMyEdits, settings.learnFromMyEdits);
    row->set(SyncedSettings::typingBaselineWordsPerMinute, settings.typingBaselineWordsPerMinute);
    row->set(SyncedSettings::sourceDeviceName, deviceName);
    c.insert(row);
    if (auto saved = c.save(); !saved) co_return tl::unexpected(AnyError(saved.error()));
    co_return PersonalRecordMapping::record(*row);
}

} // namespace quillotte
