#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Task.h"
#include "Platform/Speech/NgramModel.h"

#include <functional>
#include <memory>

namespace quillotte {

// The word model the spoken commands ask when the same words may be a
// command or the speaker's own ("a short period", "never mind the noise"):
// the recogniser's n-gram model, which the program (the application, the
// tidy tool) sets once at start. Without one the commands go by their word
// lists alone. Any thread.
struct CommandWordModel {
    using Loader = std::function<std::shared_ptr<const platform::NgramModel>()>;

    static void use(std::shared_ptr<const platform::NgramModel> model);
    // Reads the model on a thread of its own (a fraction of a second), so
    // that it loads beside the program's start; `current` waits for it
    // while it loads, so every clean-up decides alike from the first.
    static void loadAhead(Loader loader);
    static std::shared_ptr<const platform::NgramModel> current();
    // Ends once the model loading ahead is in (at once when none is
    // loading); the wait runs on `pool`, off every executor.
    static Task<void> whenLoaded(BlockingPool& pool);

    // Sets a model for as long as it lives, then puts the one before back
    // (tests).
    class Scope {
    public:
        explicit Scope(std::shared_ptr<const platform::NgramModel> model);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<const platform::NgramModel> before_;
    };
};

} // namespace quillotte
