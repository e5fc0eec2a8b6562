/*
 * Keeps total equal to the summed durations of the held chunks, so trimming needs no full recount.
 */
#include "DictationSpeech/Capture/AudioRingBuffer.h"

#include <algorithm>
#include <cstdint>

namespace quillotte {

void AudioRingBuffer::append(AudioChunk chunk) {
    total += chunk.duration();
    chunks.push_back(std::move(chunk));
    std::size_t drop = 0;
    // Counts first and erases once, so the remaining chunks shift a single time. With a 2 s
    // capacity, a fifth 0.5 s chunk drops one.
    while (total > capacity && chunks.size() - drop >= 2) {
        total -= chunks[drop].duration();
        ++drop;
    }
    if (drop > 0) chunks.erase(chunks.begin(), chunks.begin() + std::ptrdiff_t(drop));
}

std::vector<AudioChunk> AudioRingBuffer::suffix(Duration span) const {
    if (span <= Duration{} || chunks.empty()) return {};
    Duration taken{};
    std::size_t first = chunks.size();
    // Walks back from the newest chunk: a 250 ms span over 100 ms chunks takes three.
    while (first > 0) {
        --first;
        taken += chunks[first].duration();
        if (taken >= span) break;
    }
    return std::vector<AudioChunk>(chunks.begin() + std::ptrdiff_t(first), chunks.end());
}

void AudioRingBuffer::removeAll() {
    chunks.clear();
    total = Duration{};
}

} // namespace quillotte
