/*
 * Holds the sound map page's state and builds its sentences from inputs that stay fixed for the
 * life of a model. The add and accept calls run as coroutines that await the writer and mark a
 * word or pair only once its write has succeeded; a failed write sets the problem line instead.
 * The marks sit in two observable sets, keyed by lower-cased word and by pair key, which the
 * sentences and buttons are worked out against. When the inputs change, make() builds a new model
 * and carries over the marks that still match its map.
 */
#include "DictationUI/Teach/SoundMapModel.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Text/Folding.h"
#include "DictationUI/Teach/SoundMapCopy.h"
#include "DictationUI/Teach/TeachScreenCopy.h"

namespace quillotte {

namespace {
using Key = TeachStrings::Key;

// An empty heard text counts as none, the same rule SoundMapCopy::wordMeta() uses to choose the
// ordinary-word line.
bool hasHeard(const MissedWord& word) { return word.heard && !word.heard->empty(); }

std::set<std::string> lowercasedAll(const std::set<std::string>& texts) {
    std::set<std::string> out;
    for (const std::string& text : texts) out.insert(lowercased(text));
    return out;
}
} // namespace

SoundMapModel::SoundMapModel(Inputs inputs, std::shared_ptr<SoundMapWriter> writer)
    : inputs_(std::move(inputs)), writer_(std::move(writer)) {}

std::shared_ptr<SoundMapModel> SoundMapModel::create(Inputs inputs, std::shared_ptr<SoundMapWriter> writer) {
    // The constructor is private and so out of std::make_shared's reach. A shared_ptr has to own
    // the model before add(), addAll() or accept() is called, because they use shared_from_this().
    return std::shared_ptr<SoundMapModel>(new SoundMapModel(std::move(inputs), std::move(writer)));
}

std::shared_ptr<SoundMapModel> SoundMapModel::make(const std::shared_ptr<SoundMapModel>& previous, Inputs inputs,
                                                   std::shared_ptr<SoundMapWriter> writer) {
    // Compared before the inputs are moved from below. On a match the writer passed in is dropped,
    // and the marks, the problem line and any write still running stay with the same object.
    if (previous && previous->inputs_ == inputs) return previous;
    auto model = create(std::move(inputs), std::move(writer));
    if (previous) model->markKnown(previous->addedWords.get(), previous->acceptedPairs.get());
    return model;
}

void SoundMapModel::markKnown(const std::set<std::string>& words, const std::set<std::string>& pairKeys) {
    const std::set<std::string> known = lowercasedAll(words);
    const std::set<std::string> keys = lowercasedAll(pairKeys);
    for (const MissedWord& word : map().missedWords) {
        const std::string lower = lowercased(word.word);
        // mutate() is called only for a mark that is new, so passing known words again leaves the
        // set untouched.
        if (known.contains(lower) && !addedWords.get().contains(lower))
            addedWords.mutate([&](std::set<std::string>& set) { set.insert(lower); });
    }
    for (const MishearingPair& pair : map().pairs) {
        // The passed keys were lower-cased but this one is used as key() returns it, so the two
        // can match only if key() gives lower case.
        const std::string key = pair.key();
        if (keys.contains(key) && !acceptedPairs.get().contains(key))
            acceptedPairs.mutate([&](std::set<std::string>& set) { set.insert(key); });
    }
}

bool SoundMapModel::isAdded(const MissedWord& word) const { return addedWords.get().contains(lowercased(word.word)); }

bool SoundMapModel::isAccepted(const MishearingPair& pair) const { return acceptedPairs.get().contains(pair.key()); }

std::vector<MissedWord> SoundMapModel::wordsToAdd() const {
    std::vector<MissedWord> out;
    for (const MissedWord& word : map().missedWords)
        if (hasHeard(word) && !isAdded(word)) out.push_back(word);
    return out;
}

void SoundMapModel::failed() { problem.set(TeachStrings::text(Key::mapWriteFailed)); }
void SoundMapModel::succeeded() { problem.set(std::nullopt); }

// The static coroutines take the shared_ptr by value. It lives in the coroutine frame and keeps
// the model alive across the await, even when the page has let go of it meanwhile.
Task<void> SoundMapModel::add(std::string word) { return adding(shared_from_this(), std::move(word)); }
Task<void> SoundMapModel::addAll() { return addingAll(shared_from_this()); }
Task<void> SoundMapModel::accept(MishearingPair pair) { return accepting(shared_from_this(), std::move(pair)); }

Task<void> SoundMapModel::adding(std::shared_ptr<SoundMapModel> self, std::string word) {
    const std::string lower = lowercased(word);
    if (self->addedWords.get().contains(lower)) co_return;
    tl::expected<void, AnyError> written = co_await self->writer_->addWord(word);
    if (!written) {
        self->failed();
        co_return;
    }
    // Marked only after the write: on failure the word stays out of the set, so it can be tried
    // again.
    self->addedWords.mutate([&](std::set<std::string>& set) { set.insert(lower); });
    self->succeeded();
}

Task<void> SoundMapModel::addingAll(std::shared_ptr<SoundMapModel> self) {
    // A copy taken up front, since each success shortens what wordsToAdd() returns. The words are
    // written one after another and a failure does not stop the rest. Of two words that differ
    // only in case, the second is skipped once the first is marked, because adding() looks at the
    // set again.
    const std::vector<MissedWord> words = self->wordsToAdd();
    for (const MissedWord& word : words) co_await adding(self, word.word);
}

Task<void> SoundMapModel::accepting(std::shared_ptr<SoundMapModel> self, MishearingPair pair) {
    const std::string key = pair.key();
    if (self->acceptedPairs.get().contains(key)) co_return;
    tl::expected<void, AnyError> written = co_await self->writer_->acceptPair(pair.heard, pair.meant);
    if (!written) {
        self->failed();
        co_return;
    }
    self->acceptedPairs.mutate([&](std::set<std::string>& set) { set.insert(key); });
    self->succeeded();
}

std::string SoundMapModel::eyebrow(const TimeZone& zone, std::string_view locale) const {
    return TeachStrings::fill(Key::mapEyebrow, {DateFormat::dayAndMonth(inputs_.takenOn, zone, locale)});
}

std::string SoundMapModel::wordsLine() const {
    const SoundMap& m = map();
    if (m.wordsSaid < 1) return TeachStrings::text(m.unread < 1 ? Key::mapNoWords : Key::mapNoneBack);
    return TeachStrings::fill(Key::mapWords, {m.wordsLanded, m.wordsSaid});
}

std::string SoundMapModel::headline() const {
    const SoundMap& m = map();
    // Has to come before the equality test below: with nothing said, 0 == 0 would read as a map
    // without misses.
    if (m.wordsSaid < 1) return TeachStrings::text(m.unread > 0 ? Key::mapNoneBackLine : Key::mapAllSkipped);
    if (m.wordsSaid == m.wordsLanded) return TeachStrings::text(Key::mapLineNone);

    const auto words = static_cast<std::int64_t>(m.missedWords.size());
    const auto sounds = static_cast<std::int64_t>(m.sounds.size());
    const std::string wordsPhrase = TeachStrings::fill(words == 1 ? Key::mapCountWord : Key::mapCountWords, {words});
    std::string first;
    if (sounds > 0) {
        const std::string soundsPhrase =
            TeachStrings::fill(sounds == 1 ? Key::mapCountSound : Key::mapCountSounds, {sounds});
        first = TeachStrings::fill(Key::mapLineSitAnd, {wordsPhrase, soundsPhrase});
    } else {
        first = TeachStrings::fill(Key::mapLineSit, {wordsPhrase});
    }

    // Every missed word and every pair is a click, whether or not its row
    // offers a button. A pair's times are misses of its meant word, which
    // that word's own count already holds: each miss is counted once, so
    // the sentence never fixes more misses than the map has.
    const std::int64_t clicks = words + static_cast<std::int64_t>(m.pairs.size());
    // For example, three words missed 2, 1 and 1 times plus one pair give 3 + 1 = 4 clicks and 2 +
    // 1 + 1 = 4 misses fixed.
    std::int64_t fixed = 0;
    for (const MissedWord& word : m.missedWords) fixed += word.missed;
    const Key one = inputs_.isPhone ? Key::mapCountTap : Key::mapCountClick;
    const Key many = inputs_.isPhone ? Key::mapCountTaps : Key::mapCountClicks;
    const std::string count = TeachStrings::fill(clicks == 1 ? one : many, {clicks});
    return first + " " + TeachStrings::fill(clicks == 1 ? Key::mapLineFixOne : Key::mapLineFix, {count, fixed});
}

std::optional<std::string> SoundMapModel::unreadLine() const {
    // With no words said at all, wordsLine() and headline() already speak of the unread sentences,
    // so this line is left out.
    if (map().unread < 1 || map().wordsSaid < 1) return std::nullopt;
    return SoundMapCopy::unreadText(map().unread);
}

std::optional<std::string> SoundMapModel::coverageLine() const {
    if (!inputs_.coveredSounds) return std::nullopt;
    return TeachScreenCopy::coverage(*inputs_.coveredSounds);
}

std::optional<std::string> SoundMapModel::addAllTitle() const {
    const auto count = static_cast<std::int64_t>(wordsToAdd().size());
    // For a single word the button in its own row is enough.
    if (count < 2) return std::nullopt;
    return TeachStrings::fill(Key::wordsAddAll, {count});
}

std::string SoundMapModel::deepSetButtonTitle() const {
    // No level and level 1 both read as a start; level 3 gives the continue title with 3 in it.
    if (!inputs_.currentLevel || *inputs_.currentLevel < 2) return TeachStrings::text(Key::deepStart);
    return TeachStrings::fill(Key::deepContinueMac, {*inputs_.currentLevel});
}

std::optional<std::string> SoundMapModel::soundsUnclearLine() const {
    if (!map().sounds.empty() || map().missedWords.empty()) return std::nullopt;
    return std::string(SoundMapCopy::notEnoughToTell);
}

} // namespace quillotte
