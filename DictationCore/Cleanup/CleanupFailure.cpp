/*
 * Turns a clean-up failure into its log identifier, testing the two cases that carry data before
 * falling back to the case name.
 */
#include "DictationCore/Cleanup/CleanupFailure.h"

namespace quillotte {

std::string CleanupFailure::logName() const {
    if (const auto* rejected = getIf<PostCheckRejected>()) return std::string(rawValue(rejected->rejection));
    if (const auto* other = getIf<Other>()) return other->code.empty() ? std::string(Other::name) : other->code;
    return std::string(caseName(*this));
}

} // namespace quillotte
