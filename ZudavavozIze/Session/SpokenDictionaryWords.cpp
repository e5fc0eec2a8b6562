/*
 * Saves spoken words through the personalization store in a detached task, then shows a notice and
 * makes an announcement for each saved or rejected word. The notice of a saved word carries an
 * undo that leads back to undo(), which removes the entry by its identifier in a second detached
 * task.
 */
#include "ZudavavozIze/Session/SpokenDictionaryWords.h"

#include "DictationCore/Concurrency/Spawn.h"

#include <algorithm>

namespace quillotte {

std::shared_ptr<SpokenDictionaryWords>
SpokenDictionaryWords::make(MainExecutor& main, std::shared_ptr<PersonalizationReading> personalization,
                            std::shared_ptr<PillPresenting> pill) {
    // The constructor is private, so std::make_shared cannot call it. Shared ownership is
    // required, since save and showResults rely on weak_from_this.
    return std::shared_ptr<SpokenDictionaryWords>(
        new SpokenDictionaryWords(main, std::move(personalization), std::move(pill)));
}

SpokenDictionaryWords::SpokenDictionaryWords(MainExecutor& main,
                                             std::shared_ptr<PersonalizationReading> personalization,
                                             std::shared_ptr<PillPresenting> pill)
    : main_(main), personalization_(std::move(personalization)), pill_(std::move(pill)) {}

void SpokenDictionaryWords::save(std::vector<std::string> words) {
    if (!personalization_) return;
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine's frame; captures would die with the temporary lambda while the save is still
    // waiting.
    spawnDetached(main_,
                  [](std::weak_ptr<SpokenDictionaryWords> weak, std::shared_ptr<PersonalizationReading> reader,
                     std::vector<std::string> saved) -> Task<void> {
                      std::vector<PersonalizationSaveResult> results = co_await reader->saveSpokenWord(saved);
                      auto self = weak.lock();
                      if (!self) co_return;
                      self->showResults(saved, results);
                  }(weak_from_this(), personalization_, std::move(words)));
}

void SpokenDictionaryWords::showResults(const std::vector<std::string>& words,
                                        const std::vector<PersonalizationSaveResult>& results) {
    // Words and results are paired by position; with three words and two results, the third word
    // gets no notice.
    const std::size_t count = std::min(words.size(), results.size());
    for (std::size_t i = 0; i < count; ++i) {
        PillNotice notice;
        notice.id = Uuid::random();
        if (const auto* rejected = results[i].getIf<PersonalizationSaveResult::Rejected>()) {
            notice.text = rejected->reason;
            pill_->showNotice(std::move(notice));
            pill_->announce(rejected->reason, PillAnnouncementPriority::medium);
        } else if (const auto* saved = results[i].getIf<PersonalizationSaveResult::Saved>()) {
            const Uuid identifier = saved->identifier;
            std::weak_ptr<SpokenDictionaryWords> weak = weak_from_this();
            notice.text = words[i];
            notice.wasSaved = true;
            notice.undoTitle = "Undo";
            // The undo holds this object weakly: the object owns the pill, so a strong pointer
            // inside a notice the pill keeps would tie the two into a cycle.
            notice.undo = [weak, identifier] {
                if (auto self = weak.lock()) self->undo(identifier);
            };
            pill_->showNotice(std::move(notice));
            pill_->announce("Added " + words[i] + " to your dictionary.", PillAnnouncementPriority::medium);
        }
    }
}

void SpokenDictionaryWords::undo(Uuid identifier) {
    if (!personalization_) return;
    log_.info("a spoken dictionary word was undone from the pill");
    // The task holds just the store, so a removal under way does not depend on this object staying
    // alive.
    spawnDetached(main_, [](std::shared_ptr<PersonalizationReading> reader, Uuid id) -> Task<void> {
        co_await reader->removeSpokenWord(id);
    }(personalization_, identifier));
}

} // namespace quillotte
