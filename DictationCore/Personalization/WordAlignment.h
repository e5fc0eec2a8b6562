#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillotte {

// Lines up the words of an inserted text with the words the user left, as a
// minimum-cost script of per-word operations. On equal costs, judged from the
// ends of the lists backwards, a substitution is preferred, then a deletion,
// then an insertion. Words compare exactly (canonically equivalent texts are
// equal). Time and memory grow with the product of the lengths; callers bound
// them. Pure; safe on any thread.
struct WordAlignment {
    struct Operation {
        struct Equal {
            static constexpr std::string_view name = "equal";
            std::int64_t beforeIndex = 0;
            std::int64_t afterIndex = 0;
            friend bool operator==(const Equal&, const Equal&) = default;
        };
        struct Substitute {
            static constexpr std::string_view name = "substitute";
            std::int64_t beforeIndex = 0;
            std::int64_t afterIndex = 0;
            friend bool operator==(const Substitute&, const Substitute&) = default;
        };
        struct Delete {
            static constexpr std::string_view name = "delete";
            std::int64_t beforeIndex = 0;
            friend bool operator==(const Delete&, const Delete&) = default;
        };
        struct Insert {
            static constexpr std::string_view name = "insert";
            std::int64_t afterIndex = 0;
            friend bool operator==(const Insert&, const Insert&) = default;
        };
        using Value = std::variant<Equal, Substitute, Delete, Insert>;
        Value value;

        static Operation equal(std::int64_t b, std::int64_t a) { return {Equal{b, a}}; }
        static Operation substitute(std::int64_t b, std::int64_t a) { return {Substitute{b, a}}; }
        // "deletion" and "insertion": `delete` is a C++ keyword; the case names stay "delete" and "insert".
        static Operation deletion(std::int64_t b) { return {Delete{b}}; }
        static Operation insertion(std::int64_t a) { return {Insert{a}}; }

        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value); }
        template <class Case>
        const Case* getIf() const { return std::get_if<Case>(&value); }

        friend bool operator==(const Operation&, const Operation&) = default;
    };

    struct Counts {
        std::int64_t equal = 0;
        std::int64_t substitutions = 0;
        std::int64_t deletions = 0;
        std::int64_t insertions = 0;

        std::int64_t edits() const { return substitutions + deletions + insertions; }
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    // Operations in increasing order of both indices; every index of each
    // list occurs exactly once.
    static std::vector<Operation> align(const std::vector<std::string>& before, const std::vector<std::string>& after);
    static Counts counts(const std::vector<Operation>& operations);
};

inline std::string_view caseName(const WordAlignment::Operation& op) { return variantCaseName(op.value); }

} // namespace quillotte
