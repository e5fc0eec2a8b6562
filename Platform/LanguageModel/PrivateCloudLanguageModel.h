/*
 * Defines what callers can ask of a language model that runs on a remote service: whether it can
 * answer now, how large its context is, and a session to talk to. The first two are awaited tasks.
 * A session is handed out at once with no error path of its own, so a model that cannot answer
 * reports that through the session's replies.
 */
#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Availability/AvailabilityCases.h"
#include "Platform/LanguageModel/LanguageModelSession.h"
#include "Platform/LanguageModel/LanguageModelSessionError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte::platform {

// Whether the private-cloud model can answer now.
struct PrivateCloudAvailability {
    enum class Reason { deviceNotEligible, systemNotReady, other };
    using Available = AvailableCase;
    struct Unavailable {
        static constexpr std::string_view name = "unavailable";
        Reason reason = Reason::other;
        friend bool operator==(Unavailable, Unavailable) = default;
    };
    std::variant<Available, Unavailable> value;

    static PrivateCloudAvailability available() { return {Available{}}; }
    static PrivateCloudAvailability unavailable(Reason reason) { return {Unavailable{reason}}; }
    // Index 0 is Available, so the order of the variant's alternatives matters: swapping them
    // would invert this answer.
    bool isAvailable() const { return value.index() == 0; }

    friend bool operator==(PrivateCloudAvailability, PrivateCloudAvailability) = default;
};

// A language model run off this machine on the vendor's private cloud.
// Thread-safe.
class PrivateCloudLanguageModel {
public:
    virtual ~PrivateCloudLanguageModel() = default;

    virtual Task<PrivateCloudAvailability> availability() = 0;
    // Asks the service; errors: privateCloud(networkFailure) and others.
    [[nodiscard]] virtual Task<tl::expected<std::int64_t, LanguageModelSessionError>> contextSize() = 0;
    virtual std::shared_ptr<LanguageModelSession> makeSession(std::string instructions) = 0;
};

} // namespace quillotte::platform
