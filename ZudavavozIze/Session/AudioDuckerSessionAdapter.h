#pragma once

#include "ZudavavozIze/Audio/AudioDucker.h"
#include "ZudavavozIze/Session/AudioDucking.h"

#include <memory>

namespace quillotte {

// The application's audio ducker as the session coordinator uses it.
class AudioDuckerSessionAdapter final : public AudioDucking {
public:
    explicit AudioDuckerSessionAdapter(std::shared_ptr<AudioDucker> ducker) : ducker_(std::move(ducker)) {}
    void restoreOutput() override { ducker_->restoreOutput(); }
    const std::shared_ptr<AudioDucker>& ducker() const { return ducker_; }

private:
    std::shared_ptr<AudioDucker> ducker_;
};

} // namespace quillotte
