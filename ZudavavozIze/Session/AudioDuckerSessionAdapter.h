#pragma once

#include "ZudavavozIze/Audio/AudioDucker.h"
#include "ZudavavozIze/Session/AudioDucking.h"

#include <memory>

namespace quillotte {

// The application's audio ducker as the session coordinator uses it: the
// restore is handed to the ducker's own executor, never run on the caller's.
class AudioDuckerSessionAdapter final : public AudioDucking {
public:
    explicit AudioDuckerSessionAdapter(std::shared_ptr<AudioDucker> ducker) : ducker_(std::move(ducker)) {}
    void restoreOutput() override {
        ducker_->executor().post([ducker = ducker_] { ducker->restoreOutput(); });
    }
    const std::shared_ptr<AudioDucker>& ducker() const { return ducker_; }

private:
    std::shared_ptr<AudioDucker> ducker_;
};

} // namespace quillotte
