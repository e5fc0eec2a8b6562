#pragma once

#include <cstdint>
#include <optional>

namespace quillotte::platform {

// How a session picks each token of its answer.
struct GenerationOptions {
    enum class Sampling { greedy };

    Sampling sampling = Sampling::greedy;
    std::optional<double> temperature;
    // None: the answer runs until the model ends it or the context is full.
    std::optional<std::int64_t> maximumResponseTokens;

    static GenerationOptions greedy() { return {}; }

    friend bool operator==(const GenerationOptions&, const GenerationOptions&) = default;
};

} // namespace quillotte::platform
