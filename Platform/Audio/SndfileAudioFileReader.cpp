#include "Platform/Audio/SndfileAudioFileReader.h"

#include <sndfile.h>

#include <limits>
#include <sstream>
#include <string>

namespace quillotte::platform {
namespace {

constexpr const char* truncatedReason = "the file is truncated (it holds less audio than its header announces)";

AudioFileError errorFor(const std::filesystem::path& file, const std::string& reason) {
    return AudioFileError{"could not read " + file.string() + ": " + reason};
}

// libsndfile reads a file cut short up to its end and only notes it in its
// log, as "data : 64000 (should be 56)" for WAV's data chunk (AIFF's is SSND).
bool logSaysTruncated(SNDFILE* handle) {
    std::string log(16384, '\0');
    sf_command(handle, SFC_GET_LOG_INFO, log.data(), int(log.size()));
    std::istringstream lines(log.c_str());
    for (std::string line; std::getline(lines, line);) {
        const bool dataChunk = line.starts_with("data ") || line.starts_with("SSND ");
        if (dataChunk && line.find("(should be") != std::string::npos) return true;
    }
    return false;
}

} // namespace

struct SndfileAudioFileReader::Impl {
    std::filesystem::path path;
    SNDFILE* file = nullptr;
    SF_INFO info{};
    std::int64_t framesRead = 0;
    // 16-bit files are read unnormalised and scaled here by 1/32767, the
    // scale the sample converters write 16-bit audio with, so a 16-bit
    // recording reaches a 16-bit recogniser sample for sample. libsndfile's
    // own scale is 1/32768, which moves loud samples by one step and can
    // change what the recogniser hears.
    float integerScale = 0;

    // Whether the header's frame count is exact; for Ogg it is worked out
    // from the last page and compressed streams may round it.
    bool countIsExact() const {
        const int container = info.format & SF_FORMAT_TYPEMASK;
        return container != SF_FORMAT_OGG && container != SF_FORMAT_MPEG;
    }

    ~Impl() {
        if (file) sf_close(file);
    }
};

tl::expected<std::unique_ptr<SndfileAudioFileReader>, AudioFileError> SndfileAudioFileReader::open(
    const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return tl::unexpected(errorFor(path, "no such file"));
    if (std::filesystem::is_directory(path, ec)) return tl::unexpected(errorFor(path, "it is a folder"));
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->file = sf_open(path.c_str(), SFM_READ, &impl->info);
    if (!impl->file) return tl::unexpected(errorFor(path, sf_strerror(nullptr)));
    if (impl->info.channels <= 0 || impl->info.channels > std::numeric_limits<std::uint16_t>::max() ||
        impl->info.samplerate <= 0)
        return tl::unexpected(errorFor(path, "unusable channel count or sample rate"));
    if (logSaysTruncated(impl->file))
        return tl::unexpected(errorFor(path, truncatedReason));
    if ((impl->info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16) {
        sf_command(impl->file, SFC_SET_NORM_FLOAT, nullptr, SF_FALSE);
        impl->integerScale = 1.0f / 32767.0f;
    }
    return std::unique_ptr<SndfileAudioFileReader>(new SndfileAudioFileReader(std::move(impl)));
}

SndfileAudioFileReader::SndfileAudioFileReader(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

SndfileAudioFileReader::~SndfileAudioFileReader() = default;

std::uint32_t SndfileAudioFileReader::sampleRate() const { return std::uint32_t(d->info.samplerate); }
std::uint16_t SndfileAudioFileReader::channels() const { return std::uint16_t(d->info.channels); }
std::int64_t SndfileAudioFileReader::frames() const { return d->info.frames; }
int SndfileAudioFileReader::format() const { return d->info.format; }

tl::expected<std::size_t, AudioFileError> SndfileAudioFileReader::read(std::span<float> out) {
    const auto wanted = sf_count_t(out.size() / std::size_t(d->info.channels));
    if (wanted == 0) return 0;
    const sf_count_t got = sf_readf_float(d->file, out.data(), wanted);
    if (got < 0 || (got == 0 && sf_error(d->file) != SF_ERR_NO_ERROR))
        return tl::unexpected(errorFor(d->path, sf_strerror(d->file)));
    if (got == 0 && d->framesRead < d->info.frames && d->countIsExact())
        return tl::unexpected(errorFor(d->path, truncatedReason));
    d->framesRead += got;
    if (d->integerScale != 0)
        for (float& sample : out.first(std::size_t(got) * std::size_t(d->info.channels))) sample *= d->integerScale;
    return std::size_t(got);
}

tl::expected<AudioFileSamples, AudioFileError> readAudioFile(const std::filesystem::path& file) {
    auto reader = SndfileAudioFileReader::open(file);
    if (!reader) return tl::unexpected(reader.error());
    AudioFileSamples sound;
    sound.sampleRate = (*reader)->sampleRate();
    sound.channels = (*reader)->channels();
    std::vector<float> block(std::size_t(4096) * sound.channels);
    while (true) {
        auto got = (*reader)->read(block);
        if (!got) return tl::unexpected(got.error());
        if (*got == 0) break;
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + std::ptrdiff_t(*got * sound.channels));
    }
    return sound;
}

} // namespace quillotte::platform
