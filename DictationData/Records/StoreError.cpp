/*
 * Turns a store refusal into its user-facing sentence by visiting the variant, and compares the
 * two cases that carry strings under canonical equivalence.
 */
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Text/Normalization.h"

#include <fmt/format.h>

namespace quillotte {

bool operator==(const StoreError::TooLong& a, const StoreError::TooLong& b) {
    return canonicallyEqual(a.field, b.field) && a.limit == b.limit;
}

bool operator==(const StoreError::Refused& a, const StoreError::Refused& b) {
    return canonicallyEqual(a.message, b.message);
}

std::string StoreError::message() const {
    return std::visit(
        [](const auto& c) -> std::string {
            using C = std::decay_t<decltype(c)>;
            // The branch is chosen at compile time for each alternative. The last else serves
            // ImportFailed, so a case added to the variant without a branch of its own would
            // compile and show the import sentence.
            if constexpr (std::is_same_v<C, Namespace>) return c.problem.message();
            else if constexpr (std::is_same_v<C, TooLong>)
                return fmt::format("Keep the {} to {} characters or fewer.", c.field, c.limit);
            else if constexpr (std::is_same_v<C, Refused>) return c.message;
            else if constexpr (std::is_same_v<C, NotFound>)
                return "That dictation is no longer in the history.";
            else if constexpr (std::is_same_v<C, ExportFailed>) return "The export could not be written.";
            else return "The file could not be imported.";
        },
        value);
}

} // namespace quillotte
