#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillotte {

struct WordDiffPiece {
    enum class Change { kept, added, removed };

    // The piece's position in the result, from 0.
    std::int64_t id = 0;
    // From the new text for kept and added words, from the old for removed.
    std::string text;
    Change change = Change::kept;

    friend bool operator==(const WordDiffPiece& a, const WordDiffPiece& b);
};

template <>
struct EnumTable<WordDiffPiece::Change> {
    static constexpr std::array entries{EnumEntry{WordDiffPiece::Change::kept, "kept"},
                                        EnumEntry{WordDiffPiece::Change::added, "added"},
                                        EnumEntry{WordDiffPiece::Change::removed, "removed"}};
};
template <>
struct RawValueTable<WordDiffPiece::Change> : CaseNameRawValues<WordDiffPiece::Change> {};

struct WordDiffResult {
    // Every word of both texts once, in reading order; no separators.
    std::vector<WordDiffPiece> pieces;
    std::int64_t addedCount = 0;
    std::int64_t removedCount = 0;

    static const WordDiffResult& empty();
    bool isUnchanged() const { return addedCount == 0 && removedCount == 0; }

    friend bool operator==(const WordDiffResult&, const WordDiffResult&) = default;
};

// A word-level difference of two texts. Words come from WordTokenizer and are
// compared case-, accent- and apostrophe-insensitively, so only real word
// changes count. Pure; safe on any thread.
struct WordDiff {
    // One edit of the script; the indexes point into the old and new lists.
    struct Step {
        struct Kept {
            static constexpr std::string_view name = "kept";
            std::size_t oldIndex = 0;
            std::size_t newIndex = 0;
            friend bool operator==(const Kept&, const Kept&) = default;
        };
        struct Added {
            static constexpr std::string_view name = "added";
            std::size_t newIndex = 0;
            friend bool operator==(const Added&, const Added&) = default;
        };
        struct Removed {
            static constexpr std::string_view name = "removed";
            std::size_t oldIndex = 0;
            friend bool operator==(const Removed&, const Removed&) = default;
        };

        std::variant<Kept, Added, Removed> value;

        static Step kept(std::size_t oldIndex, std::size_t newIndex) { return {Kept{oldIndex, newIndex}}; }
        static Step added(std::size_t newIndex) { return {Added{newIndex}}; }
        static Step removed(std::size_t oldIndex) { return {Removed{oldIndex}}; }

        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value); }
        template <class Case>
        const Case* getIf() const { return std::get_if<Case>(&value); }

        friend bool operator==(const Step&, const Step&) = default;
    };

    static WordDiffResult diff(std::string_view oldText, std::string_view newText);
    static WordDiffResult compare(std::string_view oldText, std::string_view newText);

    // Myers' greedy shortest edit script over two lists of comparison keys;
    // keys are equal when canonically equivalent.
    // On equal costs the removal is taken first.
    static std::vector<Step> steps(const std::vector<std::string>& oldKeys, const std::vector<std::string>& newKeys);
};

std::string_view caseName(const WordDiff::Step& step);

} // namespace quillotte
