/*
 * Turns stored terms into editable drafts and back, checks a draft's term and pronunciation, and
 * supplies a debug seed for the mishearing form. Text stays as typed in the draft; trimming
 * happens in makeEntry() and, for the term, in check(). The debug state is global to the process:
 * the switch is an atomic, while the reader and the stored text share one mutex.
 */
#include "DictationUI/Personalization/DictionaryDraft.h"

#include "DictationCore/Personalization/PronunciationValidator.h"
#include "DictationCore/Text/Snippets/TriggerNamespace.h"
#include "DictationCore/Text/Trimming.h"

#include <atomic>
#include <mutex>

namespace quillotte {

DictionaryDraft DictionaryDraft::fromEntry(const DictionaryEntry& entry) {
    DictionaryDraft draft(entry.id);
    draft.term = entry.term;
    draft.replacement = entry.replacement;
    draft.pronunciation = entry.pronunciation;
    draft.isStarred = entry.isStarred;
    draft.isEnabled = entry.isEnabled;
    return draft;
}

DictionaryEntry DictionaryDraft::makeEntry(std::int64_t usageCount, bool isLearned) const {
    DictionaryEntry entry;
    entry.id = id ? *id : Uuid::random();
    entry.term = trimmingWhiteSpaceAndNewlines(term);
    entry.replacement = trimmingWhiteSpaceAndNewlines(replacement);
    entry.pronunciation = trimmingWhiteSpaceAndNewlines(pronunciation);
    entry.isStarred = isStarred;
    entry.isEnabled = isEnabled;
    entry.isLearned = isLearned;
    entry.usageCount = usageCount;
    return entry;
}

bool MishearingDraft::isComplete() const {
    return !trimmingWhiteSpaceAndNewlines(heard).empty() && !trimmingWhiteSpaceAndNewlines(meant).empty();
}

DictionaryDraftProblems DictionaryDraftCheck::check(const DictionaryDraft& draft,
                                                    const std::vector<DictionaryEntry>& entries,
                                                    const std::vector<std::string>& snippetTriggers,
                                                    const PhonemeSymbolSet& phonemes) {
    // The draft's own entry is kept out of the existing terms, or an edit that leaves the term as
    // it was would clash with itself. Its term is passed separately as the stored one.
    TriggerNamespace::Existing existing;
    existing.triggers = snippetTriggers;
    std::optional<std::string> stored;
    for (const auto& entry : entries) {
        if (draft.id && entry.id == *draft.id) {
            if (!stored) stored = entry.term;
        } else {
            existing.terms.push_back(entry.term);
        }
    }
    DictionaryDraftProblems problems;
    // The term is trimmed just as makeEntry() trims it, so the text checked is the text saved.
    if (auto problem =
            TriggerNamespace::validateTerm(trimmingWhiteSpaceAndNewlines(draft.term), existing, stored, termLimit))
        problems.term = problem->message();
    if (auto problem = PronunciationValidator::validate(draft.pronunciation, phonemes, pronunciationLimit))
        problems.pronunciation = problem->message();
    return problems;
}

namespace {
std::atomic<bool> debugEnabled{false};
std::mutex seedLock;
std::function<std::optional<std::string>()> seedReader;
// Kept apart from storedSeed because a read may find nothing: a reader that returned nullopt is
// not asked again.
bool seedRead = false;
std::optional<std::string> storedSeed;
} // namespace

bool DictionaryPaneDebug::isEnabled() { return debugEnabled.load(); }
void DictionaryPaneDebug::setEnabled(bool on) { debugEnabled.store(on); }

void DictionaryPaneDebug::setStoredMishearingFormReader(std::function<std::optional<std::string>()> reader) {
    std::lock_guard lock(seedLock);
    seedReader = std::move(reader);
}

void DictionaryPaneDebug::setStoredMishearingForm(std::optional<std::string> text) {
    std::lock_guard lock(seedLock);
    storedSeed = std::move(text);
    seedRead = true;
}

std::optional<MishearingDraft> DictionaryPaneDebug::mishearingForm() {
    // With the switch off the reader is not called, so its one read is kept for later.
    if (!isEnabled()) return std::nullopt;
    std::lock_guard lock(seedLock);
    if (!seedRead && seedReader) {
        // The reader runs with seedLock held, so it must not call mishearingForm() or the two
        // setStored functions, which lock the same non-recursive mutex.
        storedSeed = seedReader();
        seedRead = true;
    }
    if (!storedSeed) return std::nullopt;
    return parseSeed(*storedSeed);
}

MishearingDraft DictionaryPaneDebug::parseSeed(std::string_view text) {
    // Leading slashes are skipped: in "//teh/the" start is 2 and slash is 5, which gives "teh" and
    // "the". Both "teh" and "teh/" give an empty draft.
    std::size_t start = text.find_first_not_of('/');
    if (start == std::string_view::npos) return {};
    std::size_t slash = text.find('/', start);
    if (slash == std::string_view::npos) return {};
    std::string_view first = text.substr(start, slash - start);
    // The second piece is everything after that slash, further slashes
    // included ("teh//the" means "/the"); only an empty rest is no piece.
    std::string_view rest = text.substr(slash + 1);
    if (rest.empty()) return {};
    return {std::string(first), std::string(rest)};
}

} // namespace quillotte
