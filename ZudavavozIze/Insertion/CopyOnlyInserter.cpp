#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"

#include "DictationCore/Concurrency/Hop.h"

namespace quillotte {

Task<InsertionAvailability> CopyOnlyInserter::availability() { co_return InsertionAvailability::available(); }

Task<tl::expected<void, InsertionError>> CopyOnlyInserter::insert(std::string text) {
    platform::Pasteboard* pasteboard = &pasteboard_;
    auto write = [pasteboard, &text] {
        pasteboard->clearContents();
        platform::PasteboardItem item;
        item.set(std::string(platform::Pasteboard::plainTextType), text);
        return pasteboard->writeItems({item});
    };
    const bool written = co_await on(main_, write);
    if (!written) co_return tl::unexpected(InsertionError::pasteboardUnavailable());
    co_return tl::expected<void, InsertionError>{};
}

} // namespace quillotte
