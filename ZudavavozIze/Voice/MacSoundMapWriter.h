#pragma once

#include "DictationCore/Concurrency/WallClock.h"
#include "DictationUI/Teach/SoundMapWriter.h"

#include <memory>

namespace quillotte {

class PersonalizationStore;

// The sound map's fixes written into the personal dictionary (a new term,
// exactly as the map spells it) and the learned corrections (a mishearing
// typed by hand). The store's own checks decide whether a word or pair is
// taken; its errors reach the caller unchanged. Holds no state of its own;
// each call makes one call on the store's actor.
class MacSoundMapWriter final : public SoundMapWriter {
public:
    MacSoundMapWriter(std::shared_ptr<PersonalizationStore> store, WallClock& wall);

    [[nodiscard]] Task<tl::expected<void, AnyError>> addWord(std::string word) override;
    [[nodiscard]] Task<tl::expected<void, AnyError>> acceptPair(std::string heard, std::string meant) override;

private:
    std::shared_ptr<PersonalizationStore> store_;
    WallClock& wall_;
};

} // namespace quillotte
