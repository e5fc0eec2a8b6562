#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

namespace quillotte {

class HistoryStore;
class PersonalizationStore;

// One look over the recent history for words the recogniser keeps
// mishearing as one of the user's dictionary terms; the pairs worth
// proposing are stored as suggested recognition fixes found in the history.
// Belongs to no actor: it awaits each store in turn.
namespace MishearingMiningRun {

struct Outcome {
    std::int64_t candidates = 0;
    std::int64_t suggested = 0;
    // Proposed pairs the store now holds as suggestions.
    std::int64_t added = 0;
    // Candidates the store already held as learned rules.
    std::int64_t alreadyStored = 0;
    // Proposed pairs the store refused or left in another state.
    std::int64_t refused = 0;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Answers which of the words the spelling knowledge accepts.
using KnownWordCheck = std::function<Task<std::unordered_set<std::string>>(std::unordered_set<std::string>)>;

// Errors: a failed read of the terms, the history or the learned rules. A
// pair the store refuses only counts as refused.
Task<tl::expected<Outcome, AnyError>> run(std::shared_ptr<PersonalizationStore> personalization,
                                          std::shared_ptr<HistoryStore> history, std::string deviceName,
                                          std::int64_t recentDictations, std::int64_t suggestionLimit, bool dryRun,
                                          KnownWordCheck knownWords, const WallClock& clock);

} // namespace MishearingMiningRun

} // namespace quillotte
