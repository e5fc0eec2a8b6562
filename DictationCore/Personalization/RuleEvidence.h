#pragma once

#include "DictationCore/Support/DecodingError.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace quillotte {

// What has been seen of one learned rule.
struct RuleEvidence {
    std::int64_t occurrences = 0;
    // In how many different dictations it was observed.
    std::int64_t distinctSessions = 0;
    // How often the user undid the rule after it was applied.
    std::int64_t reversals = 0;

    // One more observation; a first observation always counts a session.
    RuleEvidence recordingOccurrence(bool isNewSession) const;
    RuleEvidence recordingReversal() const;

    // Keys "occurrences", "distinctSessions", "reversals", all required.
    nlohmann::ordered_json encoded() const;
    [[nodiscard]] static tl::expected<RuleEvidence, DecodingError> decoded(const nlohmann::ordered_json& json);

    friend bool operator==(const RuleEvidence&, const RuleEvidence&) = default;
};

} // namespace quillotte

template <>
struct std::hash<quillotte::RuleEvidence> {
    std::size_t operator()(const quillotte::RuleEvidence& e) const noexcept;
};
