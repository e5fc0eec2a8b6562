#pragma once

#include "Platform/Spelling/Thesaurus.h"

#include "DictationCleanup/Capitalisation/ReplacementCapital.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// The text rules of edit by voice: whether speech about a selection is a
// replacement or an instruction, the prompt for the model, the checks a
// model's reply must pass before it replaces the selection, and the helpers
// of the replacement road. Pure; any thread.
struct EditByVoiceTemplate {
    // Why an edit is refused. Raw value: the case name.
    enum class Rejection {
        emptySelection,
        emptyInstruction,
        emptyReplacement,
        tooShort,
        tooLong,
        looksLikeRefusal,
        addedFacts,
        sameWord,
        unclear,
        notCaught,
        sentenceUnchanged,
        sayTheWord,
    };

    // What aligning a spoken sentence with the selection's sentence found.
    struct SentenceMatch {
        struct Replacement {
            static constexpr std::string_view name = "replacement";
            std::string text;
            friend bool operator==(const Replacement&, const Replacement&) = default;
        };
        struct SentenceUnchanged {
            static constexpr std::string_view name = "sentenceUnchanged";
            friend bool operator==(SentenceUnchanged, SentenceUnchanged) = default;
        };
        struct SeveralDifferences {
            static constexpr std::string_view name = "severalDifferences";
            friend bool operator==(SeveralDifferences, SeveralDifferences) = default;
        };
        struct NoAlignment {
            static constexpr std::string_view name = "noAlignment";
            friend bool operator==(NoAlignment, NoAlignment) = default;
        };
        std::variant<NoAlignment, Replacement, SentenceUnchanged, SeveralDifferences> value;

        static SentenceMatch replacement(std::string text) { return {Replacement{std::move(text)}}; }
        static SentenceMatch sentenceUnchanged() { return {SentenceUnchanged{}}; }
        static SentenceMatch severalDifferences() { return {SeveralDifferences{}}; }
        static SentenceMatch noAlignment() { return {NoAlignment{}}; }
        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value); }
        template <class Case>
        const Case* getIf() const { return std::get_if<Case>(&value); }
        friend bool operator==(const SentenceMatch&, const SentenceMatch&) = default;
    };

    // The cleaned reply, or why it must not replace the selection.
    struct ReplyCheck {
        std::optional<std::string> text;
        std::optional<Rejection> rejection;
        friend bool operator==(const ReplyCheck&, const ReplyCheck&) = default;
    };

    static const std::set<std::string, std::less<>>& instructionVerbs();
    static const std::set<std::string, std::less<>>& nothingHeardPhrases();

    // The sentence shown for a rejection.
    static std::string_view sentence(Rejection rejection);

    static bool looksLikeInstruction(std::string_view text);
    // true: an instruction; false: a replacement; none: no decision.
    static std::optional<bool> classifyIntent(std::string_view selection, std::string_view spoken);
    static std::string prompt(std::string_view selection, std::string_view spoken, bool isInstruction);
    static std::string stripWrapping(std::string_view reply);
    // With a thesaurus a rewording that names another thing in place of the
    // selection's is refused as an added fact.
    static std::optional<Rejection> checkRewrite(std::string_view reply, std::string_view selection,
                                                 std::string_view instruction,
                                                 const platform::Thesaurus* thesaurus = nullptr);
    static ReplyCheck checkReply(std::string_view reply, std::string_view selection, std::string_view instruction,
                                 const platform::Thesaurus* thesaurus = nullptr);

    static bool isRealSpeech(std::string_view transcript);
    static std::string lettersAndDigits(std::string_view text);
    static std::string cleanReplacement(std::string_view heard);
    static std::string comparisonKey(std::string_view text);
    static std::string quotedPreview(std::string_view text, std::size_t limit);
    // `isName` is the name test of ReplacementCapital.
    static SentenceMatch sentenceReplacement(std::string_view spoken, std::string_view selection,
                                             std::string_view sentence, const std::set<std::string>& dictionaryWords,
                                             const ReplacementCapital::NameInRange& isName);
};

inline std::string_view caseName(const EditByVoiceTemplate::SentenceMatch& m) { return variantCaseName(m.value); }

template <>
struct EnumTable<EditByVoiceTemplate::Rejection> {
    using R = EditByVoiceTemplate::Rejection;
    static constexpr std::array entries{
        EnumEntry{R::emptySelection, "emptySelection"},     EnumEntry{R::emptyInstruction, "emptyInstruction"},
        EnumEntry{R::emptyReplacement, "emptyReplacement"}, EnumEntry{R::tooShort, "tooShort"},
        EnumEntry{R::tooLong, "tooLong"},                   EnumEntry{R::looksLikeRefusal, "looksLikeRefusal"},
        EnumEntry{R::addedFacts, "addedFacts"},             EnumEntry{R::sameWord, "sameWord"},
        EnumEntry{R::unclear, "unclear"},                   EnumEntry{R::notCaught, "notCaught"},
        EnumEntry{R::sentenceUnchanged, "sentenceUnchanged"}, EnumEntry{R::sayTheWord, "sayTheWord"},
    };
};
template <>
struct RawValueTable<EditByVoiceTemplate::Rejection> : CaseNameRawValues<EditByVoiceTemplate::Rejection> {};

} // namespace quillotte
