#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

struct SpeakerFillerHabit {
    std::string word;
    // How often the speaker used it as a filler.
    std::int64_t occurrences = 0;

    friend bool operator==(const SpeakerFillerHabit& a, const SpeakerFillerHabit& b);
};

struct SpeakerConfusion {
    std::string heard;
    std::string meant;
    // How often the recogniser heard `heard` where `meant` was meant.
    std::int64_t occurrences = 0;

    friend bool operator==(const SpeakerConfusion& a, const SpeakerConfusion& b);
};

// What the speaker profile is built from.
struct SpeakerAggregates {
    std::optional<double> medianWordsPerMinute;
    std::optional<double> restartsPerHundredWords;
    std::vector<SpeakerFillerHabit> fillerHabits;
    std::vector<SpeakerConfusion> confusions;
    std::int64_t sessionCount = 0;
    // Sessions with corrections.
    std::int64_t correctionCount = 0;

    friend bool operator==(const SpeakerAggregates& a, const SpeakerAggregates& b);
};

struct SpeakerProfileBlock {
    // The kept sentences joined with single spaces.
    std::string text;
    std::int64_t estimatedTokens = 0;
    std::vector<std::string> sentences;
    std::int64_t sessionCount = 0;
    std::int64_t correctionCount = 0;

    bool isEmpty() const { return text.empty(); }

    friend bool operator==(const SpeakerProfileBlock& a, const SpeakerProfileBlock& b);
};

// Condenses the speaker's habits (speed, restarts, fillers, recurring
// mishearings) into a few short sentences for the language-model clean-up,
// within a token budget: mishearing pairs go first, then sentences from the
// end; the first sentence always stays. Pure; safe on any thread.
struct SpeakerProfileBuilder {
    static constexpr std::size_t fillerLimit = 3;
    static constexpr std::size_t mishearingLimit = 6;

    static SpeakerProfileBlock build(const SpeakerAggregates& aggregates, std::int64_t maximumTokens);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::SpeakerFillerHabit> {
    std::size_t operator()(const quillotte::SpeakerFillerHabit& h) const noexcept;
};
template <>
struct std::hash<quillotte::SpeakerConfusion> {
    std::size_t operator()(const quillotte::SpeakerConfusion& c) const noexcept;
};
