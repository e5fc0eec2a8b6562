/*
 * Writes a word or a misheard pair into the personalization store, dated by the wall clock.
 * addWord() and acceptPair() read the clock as they are called, then pass the store, the strings
 * and the date to a coroutine that awaits the store and reduces its answer to success or the
 * error.
 */
#include "ZudavavozIze/Voice/MacSoundMapWriter.h"

#include "DictationData/Personalization/PersonalizationStore.h"

#include <chrono>

namespace quillotte {

namespace {
Date dateOf(const WallClock& wall) {
    const auto since = wall.now().time_since_epoch();
    // Going through duration<double> keeps the fraction of a second.
    return Date::fromUnixSeconds(std::chrono::duration<double>(since).count());
}

// The parameters are taken by value and live in the coroutine's frame, so the writer may be gone
// before the store answers.
Task<tl::expected<void, AnyError>> saveTerm(std::shared_ptr<PersonalizationStore> store, std::string word, Date date) {
    PersonalizationStore::TermChange change;
    change.term = std::move(word);
    change.isEnabled = true;
    change.allowsFuzzyMatch = true;
    tl::expected<Uuid, AnyError> saved = co_await store->saveDictionaryTerm(std::move(change), date);
    // The saved term's id is dropped; the caller learns only whether saving worked.
    if (!saved) co_return tl::unexpected(saved.error());
    co_return tl::expected<void, AnyError>{};
}

Task<tl::expected<void, AnyError>> addPair(std::shared_ptr<PersonalizationStore> store, std::string heard,
                                           std::string meant, Date date) {
    tl::expected<LearnedRuleRecord, AnyError> added =
        co_await store->addMishearing(std::move(heard), std::move(meant), MishearingOrigin::typedByHand, {}, date);
    if (!added) co_return tl::unexpected(added.error());
    co_return tl::expected<void, AnyError>{};
}
} // namespace

MacSoundMapWriter::MacSoundMapWriter(std::shared_ptr<PersonalizationStore> store, WallClock& wall)
    : store_(std::move(store)), wall_(wall) {}

Task<tl::expected<void, AnyError>> MacSoundMapWriter::addWord(std::string word) {
    return saveTerm(store_, std::move(word), dateOf(wall_));
}

Task<tl::expected<void, AnyError>> MacSoundMapWriter::acceptPair(std::string heard, std::string meant) {
    return addPair(store_, std::move(heard), std::move(meant), dateOf(wall_));
}

} // namespace quillotte
