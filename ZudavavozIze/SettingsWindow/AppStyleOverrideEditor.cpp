/*
 * Reads and writes the per-application tones and turns them into the list the Clean-up pane draws.
 * A change runs as a coroutine that writes to the store and then calls load, which replaces the
 * observable rows; subscribers redraw from there. The coroutines hold the store strongly and the
 * editor weakly, so they lock the editor anew after a suspension. The content and the list of
 * addable applications are computed from the current rows on request.
 */
#include "ZudavavozIze/SettingsWindow/AppStyleOverrideEditor.h"

#include "DictationCore/Apps/ApplicationIdentity.h"
#include "DictationCore/Calendar/Date.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationUI/Kit/AppDisplayName.h"
#include "ZudavavozIze/SettingsWindow/CleanupPaneModel.h"

#include <algorithm>
#include <chrono>

namespace quillotte {

namespace {

Date dateOf(WallClock::TimePoint at) {
    return Date::fromUnixSeconds(std::chrono::duration<double>(at.time_since_epoch()).count());
}

std::vector<AppStyleOverrideRecord> tonedRows(std::vector<AppStyleOverrideRecord> all) {
    // Rows without a tone stay in the store, since they can still carry the flag that blocks
    // insertion; they are left out of the list here.
    std::erase_if(all, [](const AppStyleOverrideRecord& r) { return !r.toneProfile; });
    // Code-point order of the UTF-8 bytes: unsigned comparison.
    std::sort(all.begin(), all.end(), [](const AppStyleOverrideRecord& a, const AppStyleOverrideRecord& b) {
        // Where char is signed, the byte 0xC3 that begins "é" would count as -61 and sort before
        // "a" (97); as unsigned it is 195 and sorts after it.
        return std::lexicographical_compare(
            a.bundleIdentifier.begin(), a.bundleIdentifier.end(), b.bundleIdentifier.begin(), b.bundleIdentifier.end(),
            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    });
    return all;
}

} // namespace

Date AppStyleOverrideEditor::nowFor(const Weak& weak) {
    auto editor = weak.lock();
    return dateOf(editor ? editor->clock_.now() : std::chrono::system_clock::now());
}

Task<void> AppStyleOverrideEditor::load(Weak weak) {
    std::shared_ptr<PersonalizationStore> store;
    // The lock lasts just for this statement, so the wait below keeps the store alive but not the
    // editor.
    if (auto editor = weak.lock()) store = editor->store;
    if (!store) co_return;
    tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> read = co_await store->appStyleOverrides();
    // Locked again because the editor may have gone during the read; the result is then dropped.
    auto editor = weak.lock();
    if (!editor) co_return;
    editor->rows.set(read ? tonedRows(std::move(*read)) : std::vector<AppStyleOverrideRecord>{});
}

Task<void> AppStyleOverrideEditor::setTone(Weak weak, std::shared_ptr<PersonalizationStore> store,
                                           std::string bundleIdentifier, AppCategory tone) {
    if (store) {
        tl::expected<std::vector<AppStyleOverrideRecord>, AnyError> read = co_await store->appStyleOverrides();
        // The write replaces the flag along with the tone, so the stored flag is read first and
        // passed back. An application without a row keeps the default of false.
        if (read) {
            bool blocks = false;
            for (const AppStyleOverrideRecord& row : *read) {
                if (row.bundleIdentifier == bundleIdentifier) {
                    blocks = row.blocksInsertion;
                    break;
                }
            }
            const Date now = nowFor(weak);
            tl::expected<Uuid, AnyError> saved =
                co_await store->saveAppStyleOverride(bundleIdentifier, tone, true, blocks, now);
            (void)saved; // the reload shows what the store holds
        }
    }
    // Runs whether the write succeeded, failed or was skipped, so the list shows the store's state
    // and not the wished-for one.
    co_await load(weak);
}

Task<void> AppStyleOverrideEditor::remove(Weak weak, std::shared_ptr<PersonalizationStore> store,
                                          AppStyleOverrideRecord record) {
    if (store) {
        const Date now = nowFor(weak);
        // A disabled row no longer blocks insertion: writing it disabled would silently drop the
        // never-type-into choice, so a row that blocks stays enabled.
        tl::expected<Uuid, AnyError> saved = co_await store->saveAppStyleOverride(
            record.bundleIdentifier, std::nullopt, record.blocksInsertion, record.blocksInsertion, now);
        (void)saved;
    }
    co_await load(weak);
}

std::vector<AppCatalog::Entry> AppStyleOverrideEditor::addableApps() const {
    std::vector<AppCatalog::Entry> addable;
    const auto& listed = rows.get();
    const auto offer = [&](const AppCatalog::Entry& entry) {
        const auto same = [&](const auto& other) { return other.bundleIdentifier == entry.bundleIdentifier; };
        // An application already listed, or already offered under the same id, is skipped. The
        // first offer wins, so an entry from the general catalogue takes precedence over a Linux
        // entry with its id.
        if (std::none_of(listed.begin(), listed.end(), same) && std::none_of(addable.begin(), addable.end(), same))
            addable.push_back(entry);
    };
    for (const AppCatalog::Entry& entry : AppCatalog::entries()) offer(entry);
    // Only the id the workspace reports for the window in front reaches the
    // application's tone, so a Linux row is offered only under an installed
    // application's own id.
    for (const std::string& installed : installedApplications) {
        // Installed ids are brought to their canonical form before the comparison, because the
        // catalogue is matched by exact id.
        const std::string id = ApplicationIdentity::canonical(installed);
        for (const AppCatalog::Entry& entry : AppCatalog::linuxEntries())
            if (entry.bundleIdentifier == id) offer(entry);
    }
    // Stable, so entries with equal names keep the order in which they were offered.
    std::stable_sort(addable.begin(), addable.end(), [](const AppCatalog::Entry& a, const AppCatalog::Entry& b) {
        return a.displayName < b.displayName;
    });
    return addable;
}

// The pane's callbacks get positions, not ids. Rows here must therefore keep the order of the
// observable rows, tone names that of kindsInOrder, and addable entries that of addableApps.
AppToneListContent AppStyleOverrideEditor::content() const {
    AppToneListContent content;
    const auto kinds = CleanupPaneModel::kindsInOrder();
    for (AppCategory kind : kinds) content.toneNames.push_back(CleanupPaneModel::kindName(kind));
    for (const AppStyleOverrideRecord& row : rows.get()) {
        // load keeps only rows with a tone, so prose is just a fallback for a row set without one.
        const AppCategory tone = row.toneProfile.value_or(AppCategory::prose);
        const auto at = std::size_t(std::find(kinds.begin(), kinds.end(), tone) - kinds.begin());
        content.rows.push_back(
            {row.bundleIdentifier, AppDisplayName::of(row.bundleIdentifier), CleanupPaneModel::kindName(tone), at});
    }
    for (const AppCatalog::Entry& entry : addableApps())
        content.addable.push_back({entry.bundleIdentifier, entry.displayName});
    return content;
}

} // namespace quillotte
