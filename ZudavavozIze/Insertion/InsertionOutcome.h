#pragma once

#include "DictationCore/Insertion/BlockedInsertionReason.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Support/Enumeration.h"

#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// The result of one insertion: the strategy that put the text into the
// target, or why it was only copied (or not even that). Never an error.
struct InsertionOutcome {
    struct Inserted {
        static constexpr std::string_view name = "inserted";
        InsertionStrategy strategy = InsertionStrategy::paste;
        friend bool operator==(const Inserted&, const Inserted&) = default;
    };
    struct Blocked {
        static constexpr std::string_view name = "blocked";
        BlockedInsertionReason reason;
        friend bool operator==(const Blocked&, const Blocked&) = default;
    };
    using Value = std::variant<Inserted, Blocked>;
    Value value;

    static InsertionOutcome inserted(InsertionStrategy s) { return {Inserted{s}}; }
    static InsertionOutcome blocked(BlockedInsertionReason r) { return {Blocked{std::move(r)}}; }
    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }
    friend bool operator==(const InsertionOutcome&, const InsertionOutcome&) = default;
};

inline std::string_view caseName(const InsertionOutcome& o) { return variantCaseName(o.value); }

} // namespace quillotte
