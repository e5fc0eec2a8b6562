#pragma once

#include "Platform/LanguageModel/PrivateCloudLanguageModel.h"

namespace quillotte::platform {

// The private-cloud model on Linux: the service is not offered here (the
// application lacks its entitlement), so it always reads as unavailable on
// this device and none of its sessions answers.
class UnofferedPrivateCloudLanguageModel final : public PrivateCloudLanguageModel {
public:
    Task<PrivateCloudAvailability> availability() override;
    // Errors: privateCloud(other), always.
    Task<tl::expected<std::int64_t, LanguageModelSessionError>> contextSize() override;
    std::shared_ptr<LanguageModelSession> makeSession(std::string instructions) override;
};

} // namespace quillotte::platform
