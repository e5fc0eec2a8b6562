#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace quillotte {

// The pure steps of the decoding loop. Preconditions (every caller meets
// them): topK and rangeStart are not negative, shortest <= longest, times >= 1.
namespace CoreAIDecoding {

// The ids as 32-bit little-endian integers, over their raw DEFLATE length;
// infinity for no tokens or a failed compression.
float compressionRatio(std::span<const std::int32_t> tokens);

// Whether, for some block length from shortest to longest, the last `times`
// blocks are all equal.
bool endsInRepeat(std::span<const std::int32_t> tokens, int shortest, int longest, int times);

// Removes a last block of 2 to 8 tokens while it equals the block before,
// until none does.
std::vector<std::int32_t> cutRepeatedTail(std::vector<std::int32_t> tokens);

struct SampledToken {
    std::int32_t token = 0;
    float logProb = 0;
};

// Picks the next token: greedy at temperature 0, else among the topK
// likeliest with the SplitMix64 generator at `state` (advanced once). The
// suppressed ids and the ids from rangeStart up to rangeEnd (when present
// and above it) are never picked. With a probe token its softmax probability
// over the logits as given is written to *probeProbability.
SampledToken sampleToken(std::span<const float> logits, const std::set<std::int32_t>& suppressed,
                         std::int32_t rangeStart, std::optional<std::int32_t> rangeEnd, int topK, std::uint64_t& state,
                         float temperature, std::optional<std::int32_t> probeToken,
                         std::optional<float>* probeProbability);

// The next uniform number in [0, 1) of the generator.
float nextUniform(std::uint64_t& state);

struct TokenRange {
    std::size_t start = 0;
    std::size_t end = 0; // exclusive
    friend bool operator==(const TokenRange&, const TokenRange&) = default;
};

struct Segmentation {
    std::vector<TokenRange> segments;
    std::int64_t nextSeek = 0;
    friend bool operator==(const Segmentation&, const Segmentation&) = default;
};

// The timestamped segments of a window's tokens and where the next window
// starts (always past `seek`).
Segmentation segmentsAndSeek(std::span<const std::int32_t> tokens, std::int64_t seek, std::int64_t windowLength,
                             std::int32_t timeBegin, double sampleRate);

} // namespace CoreAIDecoding

} // namespace quillotte
