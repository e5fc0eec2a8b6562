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
    // Keeps the row of a dictation whose text is about to be delivered safe
    // from the process ending before record() commits it (record() with the
    // same identifier settles it). Called on the dictation's road: cheap,
    // and never fails the dictation.
    virtual void hold(const DictationDraft& draft) { (void)draft; }
    // Stores the row and gives its identifier; the store's error otherwise.
    [[nodiscard]] virtual Task<tl::expected<Uuid, AnyError>> record(DictationDraft draft) = 0;
    // Logs its own failures.
    virtual Task<void> rebuildRollups() = 0;
};

} // namespace quillotte
