/*
 * Implements the model as a set of fixed answers. Availability is a plain unavailable value, the
 * context size is an error, and a session can still be made but fails each time it is asked to
 * respond. Callers therefore follow the same path as with a working model.
 */
#include "Platform/LanguageModel/UnofferedPrivateCloudLanguageModel.h"

namespace quillotte::platform {
namespace {

class UnofferedSession final : public LanguageModelSession {
public:
    explicit UnofferedSession(std::string instructions) : instructions_(std::move(instructions)) {}
    const std::string& instructions() const override { return instructions_; }
    Task<void> prewarm() override { co_return; }
    bool isResponding() const override { return false; }
    Task<tl::expected<std::string, LanguageModelSessionError>> respond(std::string, GenerationOptions) override {
        // The prompt and options are dropped unread, and the refusal travels back as a value
        // through the task, not as an exception.
        co_return tl::unexpected(LanguageModelSessionError::privateCloud(PrivateCloudModelError::other));
    }

private:
    std::string instructions_;
};

} // namespace

Task<PrivateCloudAvailability> UnofferedPrivateCloudLanguageModel::availability() {
    co_return PrivateCloudAvailability::unavailable(PrivateCloudAvailability::Reason::deviceNotEligible);
}

Task<tl::expected<std::int64_t, LanguageModelSessionError>> UnofferedPrivateCloudLanguageModel::contextSize() {
    co_return tl::unexpected(LanguageModelSessionError::privateCloud(PrivateCloudModelError::other));
}

std::shared_ptr<LanguageModelSession> UnofferedPrivateCloudLanguageModel::makeSession(std::string instructions) {
    return std::make_shared<UnofferedSession>(std::move(instructions));
}

} // namespace quillotte::platform
