/*
 * Builds log texts by testing for the cases that carry a payload and falling back to the bare case
 * name for the rest. A new case with a payload therefore still gets a text, but without its
 * payload until a branch is added here.
 */
#include "ZudavavozIze/Insertion/InsertionErrorDescription.h"

#include <fmt/format.h>

namespace quillotte {

std::string describe(const BlockedInsertionReason& reason) {
    if (const auto* s = reason.getIf<BlockedInsertionReason::SecureInputActive>())
        return fmt::format("secureInputActive(holdingProcess: {})", s->holdingProcess.value_or("nil"));
    if (const auto* d = reason.getIf<BlockedInsertionReason::AppOnDenyList>())
        return fmt::format("appOnDenyList(bundleIdentifier: {})", d->bundleIdentifier);
    return std::string(caseName(reason));
}

// A blocked error nests the text of its reason, as in "blocked(appOnDenyList(bundleIdentifier:
// kitty))".
std::string describe(const InsertionError& error) {
    if (const auto* b = error.getIf<InsertionError::Blocked>()) return fmt::format("blocked({})", describe(b->reason));
    if (const auto* u = error.getIf<InsertionError::StrategyUnavailable>())
        return fmt::format("strategyUnavailable({})", rawValue(u->strategy));
    if (const auto* f = error.getIf<InsertionError::Failed>()) return fmt::format("failed(code: {})", f->code);
    return std::string(caseName(error));
}

std::string describe(const InsertionAvailability& availability) {
    if (const auto* u = availability.getIf<InsertionAvailability::Unavailable>())
        return fmt::format("unavailable(reason: {})", u->reason);
    return std::string(caseName(availability));
}

} // namespace quillotte
