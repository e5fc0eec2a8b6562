#pragma once

#include "DictationCore/Support/Uuid.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// The outcome of a save: the identifier the item is stored under now, or one
// sentence for the user, shown unchanged.
struct PersonalizationSaveResult {
    struct Saved {
        static constexpr std::string_view name = "saved";
        Uuid identifier;
        friend bool operator==(const Saved&, const Saved&) = default;
    };
    // The user-facing reason.
    struct Rejected {
        static constexpr std::string_view name = "rejected";
        std::string reason;
        friend bool operator==(const Rejected&, const Rejected&) = default;
    };
    std::variant<Saved, Rejected> value;

    static PersonalizationSaveResult saved(Uuid identifier) { return {Saved{identifier}}; }
    static PersonalizationSaveResult rejected(std::string reason) { return {Rejected{std::move(reason)}}; }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }
    friend bool operator==(const PersonalizationSaveResult&, const PersonalizationSaveResult&) = default;
};

} // namespace quillotte
