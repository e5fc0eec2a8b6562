#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Support/Duration.h"

#include <vector>

namespace quillotte {

// The newest stretch of captured audio, bounded by duration: the warm ring
// the capture takes pre-roll from. A plain value; its owner locks it.
struct AudioRingBuffer {
    Duration capacity{};
    std::vector<AudioChunk> chunks; // oldest first
    Duration total{};

    explicit AudioRingBuffer(Duration capacityLimit = {}) : capacity(capacityLimit) {}

    // Drops the oldest chunks while the total exceeds the capacity and at
    // least two are held, so the newest chunk always stays.
    void append(AudioChunk chunk);
    // The newest chunks whose durations reach `span` (the crossing chunk
    // included; all of them when they fall short), oldest first. Empty for a
    // span not above zero or an empty ring.
    std::vector<AudioChunk> suffix(Duration span) const;
    // Keeps the storage.
    void removeAll();
    bool isEmpty() const { return chunks.empty(); }
};

} // namespace quillotte
