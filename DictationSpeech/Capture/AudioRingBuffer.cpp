#include "DictationSpeech/Capture/AudioRingBuffer.h"

#include <algorithm>
#include <cstdint>

namespace quillotte {

Duration chunkDuration(const AudioChunk& chunk) {
    if (!(chunk.sampleRate > 0)) return Duration{};
    const Int128 samples = Int128(chunk.samples.size());
    if (chunk.sampleRate == double(std::int64_t(chunk.sampleRate)))
        return Duration(samples * attosecondsPerSecond / Int128(std::int64_t(chunk.sampleRate)));
    return secondsDouble(double(chunk.samples.size()) / chunk.sampleRate);
}

void AudioRingBuffer::append(AudioChunk chunk) {
    total += chunkDuration(chunk);
    chunks.push_back(std::move(chunk));
    std::size_t drop = 0;
    while (total > capacity && chunks.size() - drop >= 2) {
        total -= chunkDuration(chunks[drop]);
        ++drop;
    }
    if (drop > 0) chunks.erase(chunks.begin(), chunks.begin() + std::ptrdiff_t(drop));
}

std::vector<AudioChunk> AudioRingBuffer::suffix(Duration span) const {
    if (span <= Duration{} || chunks.empty()) return {};
    Duration taken{};
    std::size_t first = chunks.size();
    while (first > 0) {
        --first;
        taken += chunkDuration(chunks[first]);
        if (taken >= span) break;
    }
    return std::vector<AudioChunk>(chunks.begin() + std::ptrdiff_t(first), chunks.end());
}

void AudioRingBuffer::removeAll() {
    chunks.clear();
    total = Duration{};
}

} // namespace quillotte
