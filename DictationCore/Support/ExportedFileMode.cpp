/*
 * Holds one process-wide mode in an atomic, with a sentinel for none.
 */
#include "DictationCore/Support/ExportedFileMode.h"

#include <atomic>

namespace quillotte::ExportedFileMode {

namespace {
// Above any mode: none recorded.
constexpr unsigned none = 0x10000;
std::atomic<unsigned> recorded{none};
} // namespace

std::optional<unsigned> get() {
    const unsigned mode = recorded.load();
    if (mode == none) return std::nullopt;
    return mode;
}

// The mask leaves at most 07777, so a recorded mode never equals the sentinel.
void record(unsigned mode) { recorded.store(mode & 07777); }

} // namespace quillotte::ExportedFileMode
