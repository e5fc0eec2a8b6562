#pragma once

#include "DictationSpeech/Teach/TeachAudioSink.h"
#include "Platform/Audio/SndfileAudioFileWriter.h"

#include <filesystem>
#include <memory>

namespace quillotte {

// Writes a take's audio as it arrives into a mono Ogg Opus file at the
// capture's rate (Opus, not AAC: the audio library has no AAC encoder). Only the chunks' samples are used. The file is
// complete once the sink is destroyed; finish does nothing.
class TeachAudioFileSink final : public TeachAudioSink {
public:
    // Fails with couldNotWriteTheFile when the file cannot be made.
    [[nodiscard]] static tl::expected<std::unique_ptr<TeachAudioFileSink>, TeachRecorderError> make(
        const std::filesystem::path& file, double sampleRate);

    // An empty chunk writes nothing; a failed write is couldNotWriteTheFile.
    [[nodiscard]] tl::expected<void, TeachRecorderError> write(const AudioChunk& chunk) override;
    void finish() override {}

private:
    explicit TeachAudioFileSink(std::unique_ptr<platform::SndfileAudioFileWriter> writer) : writer_(std::move(writer)) {}
    std::unique_ptr<platform::SndfileAudioFileWriter> writer_;
};

} // namespace quillotte
