/*
 * Saves the clipboard's items and puts them back later.
 */
#include "ZudavavozIze/Insertion/PasteboardSnapshot.h"

namespace quillotte {

PasteboardSnapshot snapshotPasteboard(platform::Pasteboard& pasteboard) { return pasteboard.items(); }

void restorePasteboard(const PasteboardSnapshot& snapshot, platform::Pasteboard& pasteboard,
                       std::int64_t expectedChangeCount) {
    // Compared before clearing, because clearing first would already destroy what someone else has
    // copied.
    if (pasteboard.changeCount() != expectedChangeCount) return;
    pasteboard.clearContents();
    if (snapshot.empty()) return;
    (void)pasteboard.writeItems(snapshot);
}

} // namespace quillotte
