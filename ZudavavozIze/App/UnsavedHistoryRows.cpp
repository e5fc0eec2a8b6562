/*
 * Keeps track of history rows that could not be written and drives the attempts to write them
 * again. A failed save schedules retryLater, which waits, awaits the supplied retry callback and
 * reports back on the main executor; retried then either schedules another attempt or declares the
 * trouble over. Attempts are numbered, and a newer one makes the older ones void, so that an
 * immediate retry can replace one that is still waiting.
 */
#include "ZudavavozIze/App/UnsavedHistoryRows.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/StoreFailureText.h"

namespace quillotte {

namespace {

std::string dictations(std::int64_t n) { return std::to_string(n) + (n == 1 ? " dictation" : " dictations"); }

} // namespace

std::shared_ptr<UnsavedHistoryRows> UnsavedHistoryRows::make(Executor& main, ContinuousClock& clock, Retry retry) {
    return std::shared_ptr<UnsavedHistoryRows>(new UnsavedHistoryRows(main, clock, std::move(retry)));
}

std::string UnsavedHistoryRows::reasonOf(const AnyError& error) {
    if (const std::optional<ModelError> model = error.as<ModelError>(); model && model->domain == "SQLite") {
        // SQLite keeps the primary result code in the low byte of an extended one: 778, a failed
        // write, is 3 * 256 + 10 and is handled as 10, an I/O error.
        switch (model->code & 0xff) {
        case 13:
            return "the disk is full";
        case 8:
            return "the data folder cannot be written";
        case 5:
        case 6:
            return "another program is holding the history";
        case 10:
            return "the disk reported an error";
        case 14:
            return "the history files cannot be opened";
        default:
            break;
        }
    }
    return "the history could not be written (" + storeFailureText(error) + ")";
}

std::string UnsavedHistoryRows::quitMessage(std::int64_t unsaved, std::int64_t lost, const std::string& reason) {
    // `lost` is part of `unsaved`: with 5 unsaved and 2 lost, the message says 2 dictations are
    // lost and 3 dictations more are kept.
    const std::int64_t kept = unsaved - lost;
    if (lost <= 0)
        return dictations(unsaved) + " could not be saved to the history (" + reason +
               "); they are kept beside it and saved at the next start";
    std::string message = dictations(lost) + " could not be saved to the history (" + reason + ") and " +
                          (lost == 1 ? "is" : "are") + " lost with this quit";
    if (kept > 0) message += "; " + dictations(kept) + " more are kept beside it and saved at the next start";
    return message;
}

void UnsavedHistoryRows::addObserver(std::function<void(const Notice&)> observer) {
    observers_.push_back(std::move(observer));
}

void UnsavedHistoryRows::setMending(bool mending) {
    mending_ = mending;
    // The end of mending retries without a wait, as failures during it scheduled nothing
    // themselves.
    if (!mending && unsaved_) retry(Duration{});
}

void UnsavedHistoryRows::saveFailed(const AnyError& error) {
    unsaved_ = true;
    reason_ = reasonOf(error);
    // Damage is mended at once, and the mend saves the row: nothing to tell
    // yet. setMending(false) tries again and tells what is still kept.
    const std::optional<ModelError> model = error.as<ModelError>();
    if (mending_ || (model && ModelContainer::isDamage(*model))) {
        log_.notice("a dictation's history row waits for the store to be mended: %{public}s", reason_);
        // Damage reported before mending has begun still gets a timed retry. `told_` is left
        // alone, so observers can be told later if the rows stay unsaved.
        if (!retrying_ && !mending_) retry(retryInterval);
        return;
    }
    problem.set("Dictations are not being saved to the history: " + reason_ +
                ". Quillotte keeps them and tries again every 30 seconds.");
    // Observers hear of a run of failures once, while `problem` above is refreshed with each
    // failure's reason. The flag is reset when everything is saved.
    if (!told_) {
        told_ = true;
        log_.error("a dictation's history row is kept in memory: %{public}s", reason_);
        const Notice notice{"Not saved to the history: " + reason_,
                            "A dictation could not be saved to the history: " + reason_ +
                                ". Quillotte keeps it and tries again every 30 seconds; quitting before it is saved "
                                "loses it."};
        // A copy: an observer may add another.
        const std::vector<std::function<void(const Notice&)>> observers = observers_;
        for (const auto& observer : observers) observer(notice);
    }
    // A save failing while an attempt is pending leaves that attempt's timing alone. Coming from
    // retried, the flag has just been cleared, so the next attempt is scheduled here.
    if (!retrying_) retry(retryInterval);
}

void UnsavedHistoryRows::saved() {
    // A save that went through may have taken the kept rows too.
    if (unsaved_) retry(Duration{});
}

void UnsavedHistoryRows::retry(Duration wait) {
    retrying_ = true;
    // Raising the number is what voids earlier attempts: if attempt 3 is asleep and saved() starts
    // attempt 4, then 3 wakes, sees 4 and ends without calling the retry callback.
    spawnDetached(main_, retryLater(weak_from_this(), &clock_, &main_, retry_, wait, ++attempt_), Priority::utility);
}

void UnsavedHistoryRows::retried(std::uint64_t attempt, const tl::expected<std::int64_t, AnyError>& left) {
    // An earlier attempt that a later one overtook.
    if (attempt != attempt_) return;
    retrying_ = false;
    if (!left) {
        saveFailed(left.error());
        return;
    }
    // The callback's result is the number of rows still unsaved. Above zero, the problem stays
    // published and no new notice goes out.
    if (*left > 0) {
        // Written past the ones the store refuses: those wait for the next try.
        retry(retryInterval);
        return;
    }
    log_.notice("the dictations kept while the history could not be written are saved");
    unsaved_ = false;
    told_ = false;
    problem.set(std::nullopt);
}

Task<void> UnsavedHistoryRows::retryLater(std::weak_ptr<UnsavedHistoryRows> weak, ContinuousClock* clock,
                                          Executor* main, Retry retry, Duration wait, std::uint64_t attempt) {
    // A zero wait goes straight to the attempt.
    if (wait > Duration{}) {
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, wait);
        if (!slept) co_return;
    }
    // Runs on the main executor: a later attempt overtook this one.
    if (auto self = weak.lock(); !self || self->attempt_ != attempt) co_return;
    // No strong reference is held here, so the object may go while the callback runs. If a newer
    // attempt starts in the meantime, the check in retried drops this result.
    tl::expected<std::int64_t, AnyError> left = co_await retry();
    std::function<void()> report = [weak, left, attempt] {
        if (auto self = weak.lock()) self->retried(attempt, left);
    };
    // The result is handed over on the main executor, wherever the callback resumed, because
    // retried changes state that the other methods use.
    co_await on(*main, std::move(report));
}

} // namespace quillotte
