#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Teach/TeachRecorderError.h"
#include "DictationCore/Teach/TeachTakeResult.h"
#include "DictationCore/Teach/VoiceSentence.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// Recording and hearing training takes, as the recording controller sees it
// (the take service implements it). The controller calls from the main
// thread, hears first when it wants, and starts a take only after the
// previous one has returned.
class TeachTaking {
public:
    // Receives level readings (the capture's display levels) on any thread.
    using LevelCallback = std::function<void(double)>;
    // Returns when the user asks to end the take; called once per take, from
    // another executor than the caller's.
    using StopSignal = std::function<Task<void>()>;

    virtual ~TeachTaking() = default;

    // With hearFirst, speaks the text and returns once the voice has ended
    // (or its time limit passed), after a short pause; otherwise at once.
    // Never fails.
    virtual Task<void> hear(std::string text, bool hearFirst) = 0;

    // Records and transcribes one reading of the sentence, writing its audio
    // to `audioURL` when given. The take ends when `stopSignal` returns or at
    // the recorder's own time limit. Fails with a TeachRecorderError, or with
    // the capture engine's error unchanged.
    [[nodiscard]] virtual Task<tl::expected<TeachTakeResult, AnyError>> record(
        VoiceSentence sentence, std::optional<std::filesystem::path> audioURL, LevelCallback onLevel,
        StopSignal stopSignal) = 0;
};

} // namespace quillotte
