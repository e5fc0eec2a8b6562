/*
 * Encodes mono float blocks as Ogg Opus while they arrive. createOggOpus() settles the file's
 * rate, makes a converter only if the input rate needs one, and opens the file. write() sends each
 * block through that converter, if there is one, and on to libsndfile. close() nulls the handle,
 * and that null is how write() and a repeated close() know the file is finished.
 */
#include "Platform/Audio/SndfileAudioFileWriter.h"

#include "Platform/Audio/SampleRateConverter.h"

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace quillotte::platform {
namespace {

// Exact comparison is enough, since these whole numbers are held exactly in a double; 44100 or
// 16000.5 matches none and leads to resampling.
bool isOpusRate(double rate) {
    for (const double r : {8000.0, 12000.0, 16000.0, 24000.0, 48000.0})
        if (rate == r) return true;
    return false;
}

// The high step of a 0 to 127 encoder quality scale (96), as libsndfile's
// compression level, where 0 is the best quality and 1 the smallest file.
// For mono Opus that is a variable bitrate near 200 kbit/s, against some 60
// when nothing is set.
constexpr double highQualityCompressionLevel = 1.0 - 96.0 / 127.0;

} // namespace

struct SndfileAudioFileWriter::Impl {
    SNDFILE* file = nullptr;
    double rate = 0;
    std::unique_ptr<SampleRateConverter> converter;
    std::vector<float> converted;

    // Closes only a handle that close() has not already taken care of, so the file is never closed
    // twice.
    ~Impl() {
        if (file) sf_close(file);
    }
};

tl::expected<std::unique_ptr<SndfileAudioFileWriter>, AudioFileError> SndfileAudioFileWriter::createOggOpus(
    const std::filesystem::path& path, double sampleRate) {
    if (!(sampleRate > 0) || !std::isfinite(sampleRate) || sampleRate > 384000)
        return tl::unexpected(AudioFileError{"unusable sample rate"});
    auto impl = std::make_unique<Impl>();
    impl->rate = isOpusRate(sampleRate) ? sampleRate : 48000.0;
    if (impl->rate != sampleRate) {
        impl->converter = SampleRateConverter::create(sampleRate, impl->rate);
        if (!impl->converter) return tl::unexpected(AudioFileError{"no converter to 48000 Hz"});
    }
    std::error_code ec;
    // Looked up before sf_open, which may itself create the file. After a failed open only a path
    // that was not there before is removed, so an earlier recording is not deleted.
    const bool existed = std::filesystem::exists(path, ec);
    SF_INFO info{};
    info.samplerate = static_cast<int>(impl->rate);
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
    impl->file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!impl->file) {
        // With no handle to ask, a null argument gives the reason of the failed open; it is taken
        // before the removal below.
        AudioFileError error{sf_strerror(nullptr)};
        if (!existed) std::filesystem::remove(path, ec);
        return tl::unexpected(std::move(error));
    }
    // Set before the first block is written; a libsndfile that does not take
    // it still writes a sound file, at its own default.
    double level = highQualityCompressionLevel;
    sf_command(impl->file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    return std::unique_ptr<SndfileAudioFileWriter>(new SndfileAudioFileWriter(std::move(impl)));
}

SndfileAudioFileWriter::SndfileAudioFileWriter(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

// A failure to finish the file is dropped here; a caller that must know of it calls close() first.
SndfileAudioFileWriter::~SndfileAudioFileWriter() { (void)close(); }

double SndfileAudioFileWriter::fileSampleRate() const { return d->rate; }

tl::expected<void, AudioFileError> SndfileAudioFileWriter::write(std::span<const float> samples) {
    if (!d->file) return tl::unexpected(AudioFileError{"the file is closed"});
    std::span<const float> out = samples;
    if (d->converter) {
        // process() appends, so without this the previous block would be written again. The vector
        // is a member so that its memory is reused.
        d->converted.clear();
        if (!d->converter->process(samples, d->converted)) return tl::unexpected(AudioFileError{"resampling failed"});
        out = d->converted;
    }
    // A short block may yield nothing yet while the converter's filter fills; that counts as
    // success.
    if (out.empty()) return {};
    const sf_count_t written = sf_writef_float(d->file, out.data(), static_cast<sf_count_t>(out.size()));
    if (written != static_cast<sf_count_t>(out.size())) return tl::unexpected(AudioFileError{sf_strerror(d->file)});
    return {};
}

tl::expected<void, AudioFileError> SndfileAudioFileWriter::close() {
    if (!d->file) return {};
    const int result = sf_close(d->file);
    // Cleared whatever the result, because the handle may not be used after sf_close. The error
    // text therefore comes from the result code.
    d->file = nullptr;
    if (result != 0) return tl::unexpected(AudioFileError{sf_error_number(result)});
    return {};
}

} // namespace quillotte::platform
