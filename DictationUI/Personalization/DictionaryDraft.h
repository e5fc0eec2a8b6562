#pragma once

#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationCore/Support/Uuid.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The editable copy of a dictionary term behind the term sheet.
struct DictionaryDraft {
    // None for a term not stored yet.
    std::optional<Uuid> id;
    std::string term;
    std::string replacement;
    std::string pronunciation;
    bool isStarred = false;
    bool isEnabled = true;

    explicit DictionaryDraft(std::optional<Uuid> id = std::nullopt) : id(id) {}
    static DictionaryDraft fromEntry(const DictionaryEntry& entry);
    // The entry to save: texts trimmed at both ends, a new id when the draft
    // has none; usage and the learned flag are the stored term's.
    DictionaryEntry makeEntry(std::int64_t usageCount, bool isLearned) const;

    friend bool operator==(const DictionaryDraft&, const DictionaryDraft&) = default;
};

// The texts shown under the term and pronunciation fields.
struct DictionaryDraftProblems {
    std::optional<std::string> term;
    std::optional<std::string> pronunciation;

    bool isEmpty() const { return !term && !pronunciation; }
    friend bool operator==(const DictionaryDraftProblems&, const DictionaryDraftProblems&) = default;
};

// A mishearing typed by hand.
struct MishearingDraft {
    std::string heard;
    std::string meant;

    // Both have text once white space at their ends is left out.
    bool isComplete() const;
    friend bool operator==(const MishearingDraft&, const MishearingDraft&) = default;
};

struct DictionaryDraftCheck {
    static constexpr std::size_t termLimit = 60;
    static constexpr std::int64_t pronunciationLimit = 64;

    // The term against the other stored terms and every snippet trigger, and
    // the pronunciation against the engine's symbols; both found apart.
    static DictionaryDraftProblems check(const DictionaryDraft& draft, const std::vector<DictionaryEntry>& entries,
                                         const std::vector<std::string>& snippetTriggers,
                                         const PhonemeSymbolSet& phonemes);
};

// A developer's switch that opens the mishearing form filled from the
// setting "mishearingForm" ("heard/meant"). Off unless turned on; nothing in
// the application turns it on.
struct DictionaryPaneDebug {
    static bool isEnabled();
    static void setEnabled(bool on);
    // Where the stored text "mishearingForm" is read from, the first time a
    // seed is asked for while the switch is on; it is read at most once.
    static void setStoredMishearingFormReader(std::function<std::optional<std::string>()> reader);
    // The stored text itself, as if read already.
    static void setStoredMishearingForm(std::optional<std::string> text);
    static std::optional<MishearingDraft> mishearingForm();
    // "teh/the" gives heard "teh", meant "the"; anything but two pieces an
    // empty draft.
    static MishearingDraft parseSeed(std::string_view text);
};

} // namespace quillotte
