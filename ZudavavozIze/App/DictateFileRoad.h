#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Speech/SpeechEngineAvailability.h"
#include "Platform/Audio/WavFileInputEngine.h"
#include "ZudavavozIze/App/DictationAppDelegate.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

// `quillotte --dictate-file FILE.wav [--engine ID] [--kind KIND | --own-kind NAME] [--print]`:
// one whole dictation of a recording through the application's own
// composition root, with the recording as the microphone and the trigger
// pressed and let go around it. The text goes through the insertion chain
// into the focused field, or with --print to standard output. The user's
// settings are read but never written (an --engine choice stays in memory).
struct DictateFileRequest {
    std::filesystem::path file;
    std::optional<std::string> engine;
    std::optional<AppCategory> kind;
    // The name of a kind of the user's own, as the store keeps it.
    std::optional<std::string> ownKind;
    bool print = false;
};

// What came of it, for the exit status and the benchmarks.
struct DictateFileOutcome {
    bool delivered = false;
    // Why nothing was delivered, in words for standard error.
    std::string problem;
    // Uptime nanoseconds of the trigger's release and of the end of the
    // insertion (0 when it did not get there).
    std::int64_t keyUpAt = 0;
    std::int64_t deliveredAt = 0;
};

namespace DictateFileRoad {

// Parses the whole argument vector (CommandLine's rules); none with a
// message when it does not make a request (no --dictate-file, or a bad value).
struct Parsed {
    std::optional<DictateFileRequest> request;
    std::string error;
};
Parsed parse(int argc, const char* const* argv);

// A warning for standard error when the recording's rate is below the 16 kHz
// every recogniser here listens at (it is accepted, but words go missing).
std::optional<std::string> lowRateWarning(const std::filesystem::path& file, double sampleRate);

// Why `engine` cannot dictate, in words for standard error; none when it can.
std::optional<std::string> engineProblem(std::string_view engine, const SpeechEngineAvailability& availability);

// Presses the trigger, waits until the recording has played, lets go and
// waits until the session has settled. Main executor; the delegate's launch
// has run. `limit` bounds each wait.
Task<DictateFileOutcome> dictate(DictationAppDelegate* delegate, std::shared_ptr<platform::WavFileInputEngine> input,
                                 std::optional<AppCategory> kind, Duration limit,
                                 std::optional<std::string> ownKind = std::nullopt);

} // namespace DictateFileRoad

} // namespace quillotte
