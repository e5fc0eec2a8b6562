#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Calendar/TimeZone.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Teach/SoundMap.h"
#include "DictationUI/Teach/SoundMapWriter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillotte {

// The state behind the sound map page: one map, what of it the user has
// fixed (words added to the dictionary, pairs accepted as corrections), the
// fixes themselves through the writer, and every sentence of the page. Main
// thread only. Only the two sets and the problem line change; a changed map,
// date, coverage or level means a new model (make()).
class SoundMapModel : public std::enable_shared_from_this<SoundMapModel> {
public:
    struct Inputs {
        SoundMap map;
        std::optional<std::int64_t> currentLevel;
        // When the map's takes were recorded.
        Date takenOn;
        // Sounds heard five times or more in takes the recogniser read well.
        std::optional<std::int64_t> coveredSounds;
        // Phone wording ("tap"); this program passes false (it says "click").
        bool isPhone = false;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    static std::shared_ptr<SoundMapModel> create(Inputs inputs, std::shared_ptr<SoundMapWriter> writer);
    // The previous model itself when its inputs are the same (it keeps its
    // writer); otherwise a new one that keeps the marks of the previous one
    // for what the new map still holds.
    static std::shared_ptr<SoundMapModel> make(const std::shared_ptr<SoundMapModel>& previous, Inputs inputs,
                                               std::shared_ptr<SoundMapWriter> writer);

    const Inputs& inputs() const { return inputs_; }
    const SoundMap& map() const { return inputs_.map; }

    // Lower-cased words in the dictionary; keys of accepted pairs. They only grow.
    Observable<std::set<std::string>> addedWords;
    Observable<std::set<std::string>> acceptedPairs;
    Observable<std::optional<std::string>> problem;

    // Marks the map's words found among `words` and pairs whose key is among
    // `pairKeys` (any case) as done.
    void markKnown(const std::set<std::string>& words, const std::set<std::string>& pairKeys);
    bool isAdded(const MissedWord& word) const;
    bool isAccepted(const MishearingPair& pair) const;
    // The missed words an Add button can still add: those with a heard word,
    // not yet added, in map order.
    std::vector<MissedWord> wordsToAdd() const;

    Task<void> add(std::string word);
    Task<void> addAll();
    Task<void> accept(MishearingPair pair);

    std::string eyebrow(const TimeZone& zone = TimeZone::current(), std::string_view locale = {}) const;
    std::string wordsLine() const;
    std::string headline() const;
    std::optional<std::string> unreadLine() const;
    std::optional<std::string> coverageLine() const;
    std::optional<std::string> addAllTitle() const;
    std::string deepSetButtonTitle() const;
    // The sounds card's line when words were missed but no sound stands out.
    std::optional<std::string> soundsUnclearLine() const;

private:
    SoundMapModel(Inputs inputs, std::shared_ptr<SoundMapWriter> writer);
    static Task<void> adding(std::shared_ptr<SoundMapModel> self, std::string word);
    static Task<void> addingAll(std::shared_ptr<SoundMapModel> self);
    static Task<void> accepting(std::shared_ptr<SoundMapModel> self, MishearingPair pair);
    void failed();
    void succeeded();

    Inputs inputs_;
    std::shared_ptr<SoundMapWriter> writer_;
};

} // namespace quillotte
