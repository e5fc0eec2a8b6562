#pragma once

#include "DictationCore/Insertion/BlockedInsertionReason.h"
#include "DictationCore/Insertion/InsertionStrategy.h"

#include <string_view>
#include <variant>

namespace quillotte {

// The result of one insertion: the strategy that put the text into the
// target, or why it was only copied (or not even that).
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
    std::variant<Inserted, Blocked> value;

    static InsertionOutcome inserted(InsertionStrategy s) { return {Inserted{s}}; }
    static InsertionOutcome blocked(BlockedInsertionReason r) { return {Blocked{std::move(r)}}; }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }
    friend bool operator==(const InsertionOutcome&, const InsertionOutcome&) = default;
};

} // namespace quillotte
