#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Insertion/InsertionTarget.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Insertion/InsertionOutcome.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Puts a finished text into the frontmost application: the application's
// override or the default strategy first, unavailable inserters skipped, the
// next strategy after a failure, copy only last. Built afresh for every
// insertion from the settings of that moment; never fails. A cancelled caller
// stops it between two strategies. Main executor.
struct InsertionChain {
    std::vector<std::shared_ptr<TextInserter>> inserters;
    InsertionStrategy defaultStrategy = InsertionStrategy::paste;
    std::map<std::string, InsertionStrategy> overrides;
    bool copyOnlyMode = false;
    platform::Logger log{"InsertionChain"};

    std::vector<InsertionStrategy> orderedStrategies(const std::optional<std::string>& bundleIdentifier) const;
    Task<InsertionOutcome> insert(std::string text, InsertionTarget target) const;
};

} // namespace quillotte
