/*
 * Measures repetition in token sequences, draws the next token from logits and splits a decoded
 * window into segments. Nothing is remembered between calls: the generator's state belongs to the
 * caller, and sampleToken advances it through nextUniform, so equal states and inputs give equal
 * tokens. The repetition checks compare token ids, never text. segmentsAndSeek works on a finished
 * window and tells the caller where to go on.
 */
#include "DictationSpeech/CoreAI/CoreAIDecoding.h"

#include "Platform/Compression/RawDeflate.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillotte::CoreAIDecoding {

// The more repetitive the tokens, the higher the ratio: 50 tokens make 200 bytes, and 80 bytes
// after compression give 2.5.
float compressionRatio(std::span<const std::int32_t> tokens) {
    const float infinity = std::numeric_limits<float>::infinity();
    if (tokens.empty()) return infinity;
    std::vector<std::byte> bytes;
    bytes.reserve(tokens.size() * 4);
    for (std::int32_t t : tokens) {
        const auto u = std::uint32_t(t);
        // Shifting fixes the byte order whatever the machine's own: 258 becomes 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::byte((u >> shift) & 0xffu));
    }
    const auto compressed = platform::rawDeflateSize(bytes);
    if (!compressed || *compressed == 0) return infinity;
    return float(bytes.size()) / float(*compressed);
}

// For 9 1 2 1 2 1 2 with times 3, block length 2 matches: the last 1 2 equals the blocks starting
// at indexes 3 and 1. With times 1, the first block length that fits is enough.
bool endsInRepeat(std::span<const std::int32_t> tokens, int shortest, int longest, int times) {
    for (int p = shortest; p <= longest; ++p) {
        // An empty block would equal every other, and a negative length would wrap to a huge size.
        if (p <= 0) continue;
        const std::size_t block = std::size_t(p);
        if (tokens.size() < block * std::size_t(times)) continue;
        const auto last = tokens.subspan(tokens.size() - block);
        bool all = true;
        for (int k = 2; k <= times && all; ++k) {
            const auto other = tokens.subspan(tokens.size() - block * std::size_t(k), block);
            all = std::equal(other.begin(), other.end(), last.begin());
        }
        if (all) return true;
    }
    return false;
}

std::vector<std::int32_t> cutRepeatedTail(std::vector<std::int32_t> tokens) {
    bool cut = true;
    while (cut) {
        cut = false;
        // Each cut starts again at length 2, so 7 1 2 1 2 1 2 shrinks to 7 1 2. Single tokens are
        // not a block: 5 5 5 5 stops at 5 5.
        for (std::size_t length = 2; length <= 8; ++length) {
            if (tokens.size() < 2 * length) continue;
            const auto end = tokens.end();
            if (std::equal(end - std::ptrdiff_t(length), end, end - std::ptrdiff_t(2 * length))) {
                tokens.resize(tokens.size() - length);
                cut = true;
                break;
            }
        }
    }
    return tokens;
}

float nextUniform(std::uint64_t& state) {
    while (true) {
        state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z = z ^ (z >> 31);
        // 24 bits fit a float's precision exactly, so the largest value stays just below 1 and is
        // not rounded up to it.
        const float u = float(z & 0xFFFFFFu) * (1.0f / 16777216.0f);
        if (u < 1.0f) return u;
    }
}

SampledToken sampleToken(std::span<const float> given, const std::set<std::int32_t>& suppressed, std::int32_t rangeStart,
                         std::optional<std::int32_t> rangeEnd, int topK, std::uint64_t& state, float temperature,
                         std::optional<std::int32_t> probeToken, std::optional<float>* probeProbability) {
    constexpr float minusInfinity = -std::numeric_limits<float>::infinity();
    const std::size_t n = given.size();
    if (n == 0) return {};
    // Subtracting the largest logit before exp keeps big logits from overflowing; the largest
    // itself contributes 1.
    const auto softmaxAt = [](std::span<const float> values, std::size_t index) {
        float largest = minusInfinity;
        for (float v : values) largest = std::max(largest, v);
        if (largest == minusInfinity) return 0.0f;
        double sum = 0;
        for (float v : values) sum += v == minusInfinity ? 0.0 : std::exp(double(v - largest));
        const float value = values[index];
        return sum > 0 && value != minusInfinity ? float(std::exp(double(value - largest)) / sum) : 0.0f;
    };
    // Read before suppression and temperature change the logits, so a suppressed token can still
    // be probed.
    if (probeToken && *probeToken >= 0 && std::size_t(*probeToken) < n && probeProbability)
        *probeProbability = softmaxAt(given, std::size_t(*probeToken));

    // Works on a copy; minus infinity becomes probability 0, and dividing by a positive
    // temperature leaves it unchanged.
    std::vector<float> logits(given.begin(), given.end());
    for (std::int32_t id : suppressed)
        if (id >= 0 && std::size_t(id) < n) logits[std::size_t(id)] = minusInfinity;
    if (rangeEnd && rangeStart < *rangeEnd)
        for (std::int64_t id = std::max<std::int64_t>(rangeStart, 0); id < *rangeEnd && std::size_t(id) < n; ++id)
            logits[std::size_t(id)] = minusInfinity;
    if (temperature != 0)
        for (float& l : logits) l /= temperature;

    float largest = minusInfinity;
    std::size_t best = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (logits[i] > largest) {
            largest = logits[i];
            best = i;
        }
    std::vector<float> probabilities(n, 0.0f);
    double sum = 0;
    if (largest != minusInfinity)
        for (std::size_t i = 0; i < n; ++i) {
            const float p = logits[i] == minusInfinity ? 0.0f : float(std::exp(double(logits[i] - largest)));
            probabilities[i] = p;
            sum += p;
        }
    if (sum > 0)
        for (float& p : probabilities) p = float(p / sum);

    // Greedy choice returns before the draw, so it leaves the generator's state alone.
    if (temperature == 0) return {std::int32_t(best), std::log(probabilities[best])};

    std::vector<std::pair<std::int32_t, float>> pairs(n);
    for (std::size_t i = 0; i < n; ++i) pairs[i] = {std::int32_t(i), probabilities[i]};
    const std::size_t kept = topK <= 0 ? 0 : std::min<std::size_t>(std::size_t(topK), n);
    // Highest first, equal probabilities in index order: the first `kept` of a stable sort.
    std::partial_sort(pairs.begin(), pairs.begin() + std::ptrdiff_t(kept), pairs.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    float total = 0;
    for (std::size_t i = 0; i < kept; ++i) total += pairs[i].second;
    // Scaling the draw by the kept total spares renormalising: with 0.5 and 0.3 kept, a uniform
    // 0.75 gives 0.6, which the running sum first reaches at the second token.
    const float r = total * nextUniform(state);
    // The draw is made even with nothing kept, so every sampled token moves the generator once.
    if (kept == 0) return {0, 0.0f};
    float running = 0;
    std::size_t chosen = kept - 1;
    for (std::size_t i = 0; i < kept; ++i) {
        running += pairs[i].second;
        if (running >= r) {
            chosen = i;
            break;
        }
    }
    const std::int32_t token = pairs[chosen].first;
    // The log probability is that of the full distribution after suppression and temperature, not
    // of the kept tokens alone.
    return {token, std::log(probabilities[std::size_t(token)])};
}

Segmentation segmentsAndSeek(std::span<const std::int32_t> tokens, std::int64_t seek, std::int64_t windowLength,
                             std::int32_t timeBegin, double sampleRate) {
    const std::size_t n = tokens.size();
    const auto stamp = [&](std::size_t i) { return tokens[i] >= timeBegin; };
    // a means a lone stamp stands just before a final token that is no stamp; b means the last
    // three tokens hold no stamp.
    const bool a = n >= 3 && !stamp(n - 3) && stamp(n - 2) && !stamp(n - 1);
    const bool b = n >= 3 && !stamp(n - 3) && !stamp(n - 2) && !stamp(n - 1);
    std::vector<std::size_t> boundaries;
    // Two stamps in a row end one segment and begin the next, so the cut falls between them.
    for (std::size_t i = 1; i < n; ++i)
        if (stamp(i - 1) && stamp(i)) boundaries.push_back(i);

    Segmentation result;
    // Without such a pair the whole window is one segment, and the seek moves on even when there
    // are no tokens.
    if (boundaries.empty()) {
        if (n > 0) result.segments.push_back({0, n});
        result.nextSeek = seek + windowLength;
        return result;
    }
    if (a) {
        std::size_t lastStamp = n - 2;
        // The lone stamp closes the last segment, and the token after it belongs to none.
        boundaries.push_back(lastStamp + 1);
    } else if (b) {
        boundaries.push_back(n);
    }
    std::size_t start = 0;
    for (std::size_t boundary : boundaries) {
        result.segments.push_back({start, boundary});
        start = boundary;
    }
    if (b) {
        result.nextSeek = seek + windowLength;
        return result;
    }
    // In case a the boundary lies one past the closing stamp, so one step back finds it; otherwise
    // it already points at the second stamp of the last pair.
    std::int64_t last = std::int64_t(boundaries.back()) - (a ? 1 : 0);
    last = std::clamp<std::int64_t>(last, 0, std::int64_t(n) - 1);
    const double d = double(tokens[std::size_t(last)] - timeBegin);
    // A stamp counts steps of 0.02 seconds: 100 steps past timeBegin are 2 seconds, or 32000
    // samples at a rate of 16000.
    const std::int64_t next = seek + std::int64_t(sampleRate * (d * 0.02));
    // A stamp at time zero would leave the seek in place and repeat the window, so a full window
    // is skipped instead.
    result.nextSeek = next > seek ? next : seek + windowLength;
    return result;
}

} // namespace quillotte::CoreAIDecoding
