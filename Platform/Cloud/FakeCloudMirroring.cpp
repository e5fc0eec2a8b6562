/*
 * Records each start request, then fails as told or returns a session that is counted for as long
 * as it lives.
 */
#include "Platform/Cloud/FakeCloudMirroring.h"

namespace quillotte::platform {

namespace {
class Session final : public CloudMirroringSession {
public:
    // Shared ownership keeps the counter alive for a session that outlives the mirroring object.
    explicit Session(std::shared_ptr<std::atomic<int>> running) : running_(std::move(running)) { ++*running_; }
    ~Session() override { --*running_; }

private:
    std::shared_ptr<std::atomic<int>> running_;
};
} // namespace

tl::expected<std::unique_ptr<CloudMirroringSession>, CloudError> FakeCloudMirroring::startMirroring(
    const std::string& containerIdentifier, const std::filesystem::path& store) {
    requests.push_back({containerIdentifier, store});
    if (failure) return tl::unexpected(*failure);
    return std::make_unique<Session>(running_);
}

} // namespace quillotte::platform
