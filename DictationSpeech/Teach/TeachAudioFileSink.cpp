/*
 * Puts a take's chunks into an Ogg Opus file through a libsndfile writer, and turns every writer
 * failure into couldNotWriteTheFile.
 */
#include "DictationSpeech/Teach/TeachAudioFileSink.h"

namespace quillotte {

tl::expected<std::unique_ptr<TeachAudioFileSink>, TeachRecorderError> TeachAudioFileSink::make(
    const std::filesystem::path& file, double sampleRate) {
    auto writer = platform::SndfileAudioFileWriter::createOggOpus(file, sampleRate);
    if (!writer) return tl::unexpected(TeachRecorderError::couldNotWriteTheFile);
    // The constructor is private, out of std::make_unique's reach, hence the plain new.
    return std::unique_ptr<TeachAudioFileSink>(new TeachAudioFileSink(std::move(*writer)));
}

tl::expected<void, TeachRecorderError> TeachAudioFileSink::write(const AudioChunk& chunk) {
    if (chunk.samples.empty()) return {};
    if (!writer_->write(chunk.samples)) return tl::unexpected(TeachRecorderError::couldNotWriteTheFile);
    return {};
}

} // namespace quillotte
