#pragma once

#include "DictationData/Records/LearnedRuleRecord.h"
#include "DictationData/Records/MishearingOrigin.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <optional>
#include <string>

namespace quillotte {

class ModelContext;

// A heard-to-meant pair the user gives, or the history's mining finds,
// stored as a suggested recognition fix.
class MishearingEntry final {
public:
    MishearingEntry() = delete;

    // What is wrong with the pair, before the store is read: refused or
    // tooLong with the sentence of the check that failed.
    static std::optional<AnyError> refusal(const std::string& heard, const std::string& meant);
    // Stores a pair refusal() passed. An active rule for the pair is
    // answered as it is; any other becomes the user's and suggested again.
    // Saves the context.
    static tl::expected<LearnedRuleRecord, AnyError> add(ModelContext& context, const std::string& heard,
                                                         const std::string& meant, MishearingOrigin origin,
                                                         const std::string& deviceName, Date date);
};

} // namespace quillotte
