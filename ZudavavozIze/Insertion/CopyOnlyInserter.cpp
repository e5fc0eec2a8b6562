#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Insertion/PasteboardSnapshot.h"
#include "ZudavavozIze/Insertion/UninterruptedSleep.h"

#include <optional>

namespace quillotte {

namespace {

constexpr Duration watchInterval = milliseconds(100);

struct Written {
    std::int64_t changeCount = 0;
    PasteboardSnapshot before;
    std::optional<std::string> meantFor;
    std::uint64_t number = 0;
};

std::optional<std::string> frontmostIdentifier(platform::Workspace* workspace) {
    if (!workspace) return std::nullopt;
    const std::optional<platform::RunningApplication> front = workspace->frontmostApplication();
    return front ? front->applicationIdentifier : std::nullopt;
}

bool isSecret(const platform::PasteboardItem& item) {
    return item.data(CopyOnlyInserter::passwordManagerHintType) == "secret";
}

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

Task<tl::expected<void, InsertionError>> CopyOnlyInserter::insertSecret(std::string text,
                                                                        std::function<void()> whenGone) {
    platform::Pasteboard* pasteboard = &pasteboard_;
    Secrets* secrets = secrets_.get();
    platform::Workspace* workspace = workspace_;
    auto write = [pasteboard, secrets, workspace, &text]() -> std::optional<Written> {
        // A paste's text is marked like a secret: what the paste still owes
        // the user comes back first, so that it is what this one saves.
        PasteboardInserter::restorePendingNow(*pasteboard);
        PasteboardSnapshot before = snapshotPasteboard(*pasteboard);
        // An earlier secret of ours is never given back. While the last one
        // is still there, what it kept of the user's clipboard is what this
        // one gives back in the end.
        if (before.size() == 1 && isSecret(before.front())) {
            const std::optional<LastSecret>& last = secrets->last;
            const bool lastOne = last && before.front().data(platform::Pasteboard::plainTextType) == last->text;
            before = lastOne ? last->before : PasteboardSnapshot{};
        }
        if (!writeText(*pasteboard, text, true)) return std::nullopt;
        const std::uint64_t number = ++secrets->number;
        secrets->last = LastSecret{text, before, number};
        return Written{pasteboard->changeCount(), std::move(before), frontmostIdentifier(workspace), number};
    };
    std::optional<Written> written = co_await on(main_, write);
    if (!written) co_return tl::unexpected(InsertionError::pasteboardUnavailable());
    if (clock_)
        spawnDetached(main_,
                      clearSecretLater(&pasteboard_, &main_, clock_, workspace_, std::move(written->meantFor),
                                       written->changeCount, std::move(written->before), std::move(text),
                                       std::move(whenGone), secrets_, written->number),
                      Priority::utility);
    co_return tl::expected<void, InsertionError>{};
}

Task<void> CopyOnlyInserter::clearSecretLater(platform::Pasteboard* pasteboard, Executor* main, ContinuousClock* clock,
                                              platform::Workspace* workspace, std::optional<std::string> meantFor,
                                              std::int64_t written, std::vector<platform::PasteboardItem> before,
                                              std::string secret, std::function<void()> whenGone,
                                              std::weak_ptr<Secrets> secrets, std::uint64_t number) {
    const Instant copiedAt = clock->now();
    std::optional<std::int64_t> glanced;
    std::optional<Instant> pastedAt;
    bool ours = true;
    while (true) {
        co_await sleepIgnoringCancellation(*clock, *main, watchInterval);
        const Instant now = clock->now();
        if (pasteboard->changeCount() != written) {
            // Put back as it was (the paste of another dictation restores
            // what it found): still ours to take off.
            const std::vector<platform::PasteboardItem> held = pasteboard->items();
            ours = held.size() == 1 && isSecret(held.front()) &&
                   held.front().data(platform::Pasteboard::plainTextType) == secret;
            if (!ours) break;
            written = pasteboard->changeCount();
            if (glanced) glanced = pasteboard->pasteCount();
        }
        const std::int64_t pastes = pasteboard->pasteCount();
        if (!glanced && !(now < copiedAt + managerGlance)) glanced = pastes;
        if (glanced && !pastedAt && pastes > *glanced) {
            // Fetched while another application is in front: a read in the
            // background, not the paste the secret was copied for.
            if (!meantFor || frontmostIdentifier(workspace) == meantFor)
                pastedAt = now;
            else
                glanced = pastes;
        }
        const bool pasted = pastedAt && !(now < *pastedAt + afterPaste);
        if (pasted || !(now < copiedAt + secretLifetime)) break;
    }
    if (ours) restorePasteboard(before, *pasteboard, written);
    // Gone, or copied over: a later secret of ours keeps its own record.
    if (const std::shared_ptr<Secrets> state = secrets.lock(); state && state->last && state->last->number == number)
        state->last.reset();
    if (whenGone) whenGone();
}

} // namespace quillotte
