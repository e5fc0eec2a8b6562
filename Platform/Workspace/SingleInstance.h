#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillotte::platform {

// One running copy of the application per user session. The first start
// claims the application's name; a later start finds it taken, asks the
// running copy to show itself and ends.
class SingleInstance {
public:
    // A later start that found this one running.
    struct ReopenRequest {
        // The process that asked, when the bus could say.
        std::optional<std::int32_t> senderProcess;
        // The later start asked for the settings window rather than the
        // application's main view.
        bool showsSettings = false;
    };
    using ReopenHandler = std::function<void(const ReopenRequest&)>;

    enum class Claim {
        // This process is the one copy; reopen requests reach the handler.
        claimed,
        // Another copy holds the name and has been asked to show itself.
        otherInstance,
        // No way to tell (no session bus): go on as the one copy.
        unavailable,
        // Another process holds the name but does not answer as the running
        // copy (not this application, or one that hangs): this one cannot
        // run beside it; problem() says why.
        heldByStranger,
    };

    virtual ~SingleInstance() = default;

    // Called on the backend's own thread; set it before claim().
    virtual void setReopenHandler(ReopenHandler handler) = 0;
    virtual Claim claim() = 0;
    // After a claim of heldByStranger: why, in words for the user.
    virtual std::string problem() const { return {}; }
};

} // namespace quillotte::platform
