#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "ZudavavozIze/Insertion/UninterruptedSleep.h"

#include <optional>

namespace quillotte {

namespace {

constexpr Duration watchInterval = milliseconds(100);

bool writeText(platform::Pasteboard& pasteboard, const std::string& text, bool secret) {
    pasteboard.clearContents();
    platform::PasteboardItem item;
    item.set(std::string(platform::Pasteboard::plainTextType), text);
    if (secret) item.set(std::string(CopyOnlyInserter::passwordManagerHintType), "secret");
    return pasteboard.writeItems({item});
}

} // namespace

Task<InsertionAvailability> CopyOnlyInserter::availability() { co_return InsertionAvailability::available(); }

Task<tl::expected<void, InsertionError>> CopyOnlyInserter::insert(std::string text) {
    platform::Pasteboard* pasteboard = &pasteboard_;
    auto write = [pasteboard, &text] { return writeText(*pasteboard, text, false); };
    const bool written = co_await on(main_, write);
    if (!written) co_return tl::unexpected(InsertionError::pasteboardUnavailable());
    co_return tl::expected<void, InsertionError>{};
}

Task<tl::expected<void, InsertionError>> CopyOnlyInserter::insertSecret(std::string text) {
    platform::Pasteboard* pasteboard = &pasteboard_;
    auto write = [pasteboard, &text]() -> std::optional<std::int64_t> {
        if (!writeText(*pasteboard, text, true)) return std::nullopt;
        return pasteboard->changeCount();
    };
    const std::optional<std::int64_t> written = co_await on(main_, write);
    if (!written) co_return tl::unexpected(InsertionError::pasteboardUnavailable());
    if (clock_) spawnDetached(main_, clearSecretLater(&pasteboard_, &main_, clock_, *written), Priority::utility);
    co_return tl::expected<void, InsertionError>{};
}

Task<void> CopyOnlyInserter::clearSecretLater(platform::Pasteboard* pasteboard, Executor* main, ContinuousClock* clock,
                                              std::int64_t written) {
    const Instant copiedAt = clock->now();
    std::optional<std::int64_t> glanced;
    std::optional<Instant> pastedAt;
    while (true) {
        co_await sleepIgnoringCancellation(*clock, *main, watchInterval);
        const Instant now = clock->now();
        // Someone copied since: theirs is not ours to clear.
        if (pasteboard->changeCount() != written) co_return;
        const std::int64_t fetches = pasteboard->fetchCount();
        if (!glanced && !(now < copiedAt + managerGlance)) glanced = fetches;
        if (glanced && !pastedAt && fetches > *glanced) pastedAt = now;
        const bool pasted = pastedAt && !(now < *pastedAt + afterPaste);
        if (pasted || !(now < copiedAt + secretLifetime)) break;
    }
    pasteboard->clearContents();
}

} // namespace quillotte
