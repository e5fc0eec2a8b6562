#pragma once

#include "Platform/Pasteboard/Pasteboard.h"

#include <cstdint>
#include <vector>

namespace quillotte {

// The clipboard's items with all their formats, saved before we put text
// there and written back after. Main executor (the clipboard's).
using PasteboardSnapshot = std::vector<platform::PasteboardItem>;

PasteboardSnapshot snapshotPasteboard(platform::Pasteboard& pasteboard);

// Writes the snapshot back only while the change count still equals
// `expectedChangeCount`: whoever wrote the clipboard since wins. An empty
// snapshot leaves the clipboard empty.
void restorePasteboard(const PasteboardSnapshot& snapshot, platform::Pasteboard& pasteboard,
                       std::int64_t expectedChangeCount);

} // namespace quillotte
