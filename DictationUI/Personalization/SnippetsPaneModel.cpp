/*
 * Keeps the state of the snippets pane and carries out its edits, searches, imports and exports
 * through the service. Loading fills entries and dictionaryTerms, and validation, saving and
 * import read those two copies to find clashes, so load has to have run for the clashes to be
 * seen. An edit lives in draft until saveDraft validates it and stores it, while draftProblems
 * carries what is wrong with it. Operations that change storage end by reading the snippets back,
 * so entries follows the service and is not patched locally.
 */
#include "DictationUI/Personalization/SnippetsPaneModel.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Personalization/DictionaryPortability.h"
#include "DictationCore/Text/Collation.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Snippets/SnippetPlaceholder.h"
#include "DictationCore/Text/Snippets/TriggerNamespace.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <algorithm>
#include <unordered_set>

namespace quillotte {

SnippetDraft SnippetDraft::fromEntry(const SnippetEntry& entry) {
    SnippetDraft draft(entry.id);
    draft.trigger = entry.trigger;
    draft.expansion = entry.expansion;
    draft.isEnabled = entry.isEnabled;
    return draft;
}

// Texts are compared through canonicallyEqual and not byte by byte, so two drafts can be equal
// although their strings differ in bytes.
bool operator==(const SnippetDraft& a, const SnippetDraft& b) {
    return a.id == b.id && canonicallyEqual(a.trigger, b.trigger) && canonicallyEqual(a.expansion, b.expansion) &&
           a.isEnabled == b.isEnabled;
}

bool operator==(const SnippetPlaceholderHelp::Item& a, const SnippetPlaceholderHelp::Item& b) {
    return canonicallyEqual(a.token, b.token) && canonicallyEqual(a.explanation, b.explanation);
}

const std::vector<SnippetPlaceholderHelp::Item>& SnippetPlaceholderHelp::items() {
    // Built on the first call and kept for the life of the program, which is what lets items()
    // hand out a reference.
    static const std::vector<Item> list{
        {std::string(SnippetPlaceholder::clipboardToken), "What is on the clipboard right now."},
        {std::string(SnippetPlaceholder::dateToken), "Today's date."},
        {std::string(SnippetPlaceholder::cursorToken),
         "Where the caret lands after the text is inserted, when the app allows it."},
    };
    return list;
}

std::shared_ptr<SnippetsPaneModel> SnippetsPaneModel::make(std::shared_ptr<PersonalizationService> service,
                                                           Executor& main) {
    // The constructor is private, so std::make_shared cannot reach it. The model has to be owned
    // by a shared_ptr, because the operations call shared_from_this().
    return std::shared_ptr<SnippetsPaneModel>(new SnippetsPaneModel(std::move(service), main));
}

void SnippetsPaneModel::start(Task<void> operation, Priority priority) {
    spawnDetached(main_, std::move(operation), priority);
}

Task<void> SnippetsPaneModel::reloadSnippets() {
    // The copy lives in the coroutine's frame and keeps the model alive across the suspension,
    // even if the pane lets go of it meanwhile.
    auto self = shared_from_this();
    auto loaded = co_await service_->loadSnippets();
    entries.set(std::move(loaded));
}

Task<void> SnippetsPaneModel::load() {
    auto self = shared_from_this();
    isLoading.set(true);
    auto loaded = co_await service_->loadSnippets();
    // Set before the dictionary terms are asked for, so the list can show its snippets while
    // isLoading is still true.
    entries.set(std::move(loaded));
    auto terms = co_await service_->loadDictionaryEntries();
    std::vector<std::string> texts;
    for (auto& entry : terms) texts.push_back(std::move(entry.term));
    dictionaryTerms.set(std::move(texts));
    isLoading.set(false);
}

std::vector<SnippetEntry> SnippetsPaneModel::visibleEntries() const {
    // The search and the triggers are folded the same way before they are compared. A search that
    // folds to nothing lists every entry.
    const std::string query = WordTokenizer::foldedWords(searchText.get());
    std::vector<SnippetEntry> shown;
    for (const auto& entry : entries.get())
        if (query.empty() || WordTokenizer::foldedWords(entry.trigger).find(query) != std::string::npos)
            shown.push_back(entry);
    // Entries with 5, 2 and 5 uses and the triggers "b", "a" and "a" come out as "a" (5), "b" (5),
    // "a" (2). Entries equal in both keep their order from storage.
    std::stable_sort(shown.begin(), shown.end(), [](const SnippetEntry& a, const SnippetEntry& b) {
        if (a.usageCount != b.usageCount) return a.usageCount > b.usageCount;
        return localizedCaseInsensitiveCompare(a.trigger, b.trigger) < 0;
    });
    return shown;
}

void SnippetsPaneModel::startNew() {
    // Cleared before the draft is set, so a new draft does not stand beside the problems of the
    // previous one.
    draftProblems.set({});
    draft.set(SnippetDraft());
}

void SnippetsPaneModel::edit(const SnippetEntry& entry) {
    draftProblems.set({});
    draft.set(SnippetDraft::fromEntry(entry));
}

void SnippetsPaneModel::cancelDraft() {
    draft.set(std::nullopt);
    draftProblems.set({});
}

// Checks the draft against the loaded snippets and terms and publishes the outcome, which is empty
// once the draft is fine. Without a draft it returns no problems and leaves draftProblems as it
// was.
SnippetDraftProblems SnippetsPaneModel::validateDraft() {
    if (!draft.get()) return {};
    const SnippetDraft& current = *draft.get();
    TriggerNamespace::Existing existing;
    existing.terms = dictionaryTerms.get();
    std::optional<std::string> stored;
    for (const auto& entry : entries.get()) {
        // The snippet being edited is kept out of the taken triggers and handed over separately as
        // its stored trigger. Otherwise a draft with an unchanged trigger would be compared with
        // itself.
        if (current.id && entry.id == *current.id) {
            if (!stored) stored = entry.trigger;
        } else {
            existing.triggers.push_back(entry.trigger);
        }
    }
    SnippetDraftProblems problems;
    if (auto problem =
            TriggerNamespace::validateTrigger(trimmingWhiteSpaceAndNewlines(current.trigger), current.expansion,
                                              existing, stored, triggerLimit, expansionLimit)) {
        // One check yields at most one problem. Only an expansion that is too long belongs under
        // the expansion field; the others are shown under the trigger.
        if (problem->is<TriggerNamespace::Problem::ExpansionTooLong>())
            problems.expansion = problem->message();
        else
            problems.trigger = problem->message();
    }
    draftProblems.set(problems);
    return problems;
}

Task<void> SnippetsPaneModel::saveDraft() {
    auto self = shared_from_this();
    if (!draft.get()) co_return;
    if (!validateDraft().isEmpty()) co_return;
    SnippetDraft editing = *draft.get();
    // A snippet that is no longer listed is saved again under the draft's
    // id, with no uses.
    const SnippetEntry* stored = nullptr;
    if (editing.id)
        for (const auto& entry : entries.get())
            if (entry.id == *editing.id) {
                // Points into the vector held by entries, so it is read before the first co_await;
                // a reload replaces that vector.
                stored = &entry;
                break;
            }
    // An edited snippet keeps its id and its use count, a new one gets a random id and 0 uses. The
    // trigger is trimmed just as in validateDraft, while the expansion keeps its outer white
    // space.
    SnippetEntry entry{editing.id ? *editing.id : Uuid::random(), trimmingWhiteSpaceAndNewlines(editing.trigger),
                       editing.expansion, editing.isEnabled, stored ? stored->usageCount : 0};
    auto result = co_await service_->saveSnippet(std::move(entry));
    // The service can still refuse what passed the local check. The draft then stays open with the
    // reason under the trigger field, and nothing is reloaded.
    if (const auto* rejected = result.getIf<PersonalizationSaveResult::Rejected>()) {
        auto problems = draftProblems.get();
        problems.trigger = rejected->reason;
        draftProblems.set(std::move(problems));
        co_return;
    }
    draft.set(std::nullopt);
    co_await reloadSnippets();
    notice.set(std::nullopt);
}

Task<void> SnippetsPaneModel::setEnabled(bool enabled, SnippetEntry entry) {
    auto self = shared_from_this();
    // The entry was passed by value, so the change touches the coroutine's own copy. What the pane
    // shows changes with the reload, which brings back whatever the service holds.
    entry.isEnabled = enabled;
    auto ignored = co_await service_->saveSnippet(std::move(entry));
    (void)ignored;
    co_await reloadSnippets();
}

Task<void> SnippetsPaneModel::remove(Uuid id) {
    auto self = shared_from_this();
    co_await service_->deleteSnippet(id);
    co_await reloadSnippets();
}

void SnippetsPaneModel::importUnreadable() { notice.set(std::string(notUtf8Notice)); }

// One added and none skipped gives "Added 1 snippet."; none added and three skipped gives "Added 0
// snippets. 3 were skipped."
std::string SnippetsPaneModel::importSummary(std::int64_t added, std::int64_t skipped) {
    std::string text = added == 1 ? std::string("Added 1 snippet.") : "Added " + std::to_string(added) + " snippets.";
    if (skipped == 1)
        text += " 1 was skipped.";
    else if (skipped > 1)
        text += " " + std::to_string(skipped) + " were skipped.";
    return text;
}

Task<void> SnippetsPaneModel::importFile(std::string text, bool isJSON) {
    auto self = shared_from_this();
    auto parsed =
        isJSON ? DictionaryPortability::importSnippets(text) : DictionaryPortability::importSnippetsText(text);
    // A file that cannot be parsed ends here with a notice, before a single row is saved.
    if (!parsed) {
        notice.set(std::string(message(parsed.error())));
        co_return;
    }
    std::int64_t added = 0;
    // Starts with the rows the parser set aside. With 2 of those and 5 parsed rows, of which 1
    // clashes and 1 is refused by the service, the notice reports 3 added and 4 skipped.
    auto skipped = static_cast<std::int64_t>(parsed->skipped.size());
    std::unordered_set<std::string> triggers, terms;
    for (const auto& entry : entries.get()) triggers.insert(WordTokenizer::foldedWords(entry.trigger));
    for (const auto& term : dictionaryTerms.get()) terms.insert(WordTokenizer::foldedWords(term));
    for (const auto& row : parsed->rows) {
        const std::string folded = WordTokenizer::foldedWords(row.trigger);
        // A row whose folded trigger equals that of a snippet or a dictionary term is passed over,
        // so an import does not overwrite what is there.
        if (triggers.contains(folded) || terms.contains(folded)) {
            ++skipped;
            continue;
        }
        SnippetEntry entry{Uuid::random(), row.trigger, row.expansion, row.isEnabled, 0};
        auto result = co_await service_->saveSnippet(std::move(entry));
        if (result.getIf<PersonalizationSaveResult::Saved>())
            ++added;
        else
            ++skipped;
    }
    // Reloaded once after the last row, not after each save.
    co_await reloadSnippets();
    notice.set(importSummary(added, skipped));
}

namespace {
// Leaves out the id and the use count; an import gives each row a new id and 0 uses.
std::vector<PortableSnippet> portable(const std::vector<SnippetEntry>& entries) {
    std::vector<PortableSnippet> snippets;
    for (const auto& entry : entries) snippets.push_back({entry.trigger, entry.expansion, entry.isEnabled});
    return snippets;
}
} // namespace

std::string SnippetsPaneModel::exportPlainText() const {
    return DictionaryPortability::plainTextSnippets(portable(entries.get()));
}

std::string SnippetsPaneModel::exportJSON() const {
    auto json = DictionaryPortability::jsonSnippets(portable(entries.get()));
    return json ? *json : std::string("[]");
}

} // namespace quillotte
