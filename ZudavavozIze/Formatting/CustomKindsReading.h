#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Personalization/CustomKindRecord.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <vector>

namespace quillotte {

// The personalization store's own kinds, as the formatting center reads them
// (on the store's executor, which the adapter hops to).
class CustomKindsReading {
public:
    virtual ~CustomKindsReading() = default;
    // All own kinds, switched on or off, in the store's order.
    virtual Task<tl::expected<std::vector<CustomKindRecord>, AnyError>> customKinds() = 0;
};

} // namespace quillotte
