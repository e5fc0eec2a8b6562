#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"
#include "ZudavavozIze/Session/DictationDraft.h"

#include <tl/expected.hpp>

namespace quillotte {

// The history store as the session writes it. Safe to call from any executor.
class HistoryWriting {
public:
    virtual ~HistoryWriting() = default;
    // Stores the row and gives its identifier; the store's error otherwise.
    [[nodiscard]] virtual Task<tl::expected<Uuid, AnyError>> record(DictationDraft draft) = 0;
    // Logs its own failures.
    virtual Task<void> rebuildRollups() = 0;
};

} // namespace quillotte
