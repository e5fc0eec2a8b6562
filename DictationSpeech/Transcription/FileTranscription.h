#pragma once

#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Audio/AudioFormat.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// An audio file run through the capture's conversion and a prepared speech
// engine as fast as the engine takes it: the road of the transcribe tool,
// the benchmark and the end-to-end checks.
struct FileTranscription {
    struct Outcome {
        TranscriptResult result;
        Duration audioDuration{};
        Duration processingTime{}; // start to final result, on the steady clock
        double realTimeFactor() const;
        // Said to the user beside the text, such as a recording below the
        // rate the recogniser needs.
        std::vector<std::string> warnings;
    };

    // The file's audio in 4800-frame blocks through a ConverterBox from the
    // file's format to `target`, as chunks into engine.start, then finish.
    // Fails with a readable text.
    static Task<tl::expected<Outcome, std::string>> run(std::shared_ptr<ConfigurableSpeechEngine> engine,
                                                        std::filesystem::path file, platform::AudioFormat target);
};

} // namespace quillotte
