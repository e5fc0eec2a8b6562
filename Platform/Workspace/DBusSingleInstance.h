#pragma once

#include "Platform/Workspace/SingleInstance.h"

#include <memory>
#include <mutex>
#include <string>

namespace quillotte::platform {

class SdBusLoop;
struct SingleInstanceMethods;

// The one copy per session over the session bus: claiming is owning the
// well-known name (never queued for it, never taking it over), and the
// running copy serves the method Reopen on /com/zop/quillotte, interface
// com.zop.quillotte.Application, which a later start calls (ShowSettings
// instead when that start asks for the settings). The session bus holds only
// the user's own processes, and both methods do no more than show a window
// of the application, so any caller on it is accepted; the caller's process
// identifier comes from the bus itself, never from the message. A holder
// of the name that does not answer the call within a few seconds is not
// taken for the running copy.
class DBusSingleInstance final : public SingleInstance {
public:
    static constexpr const char* applicationName = "com.zop.quillotte";
    static constexpr const char* objectPath = "/com/zop/quillotte";
    static constexpr const char* interfaceName = "com.zop.quillotte.Application";

    // `name` is the well-known name to claim (tests use names of their own).
    // Without a session bus, `withoutBus` (a lock file) decides instead.
    explicit DBusSingleInstance(std::string name = applicationName,
                                std::unique_ptr<SingleInstance> withoutBus = nullptr);
    ~DBusSingleInstance() override;

    void setReopenHandler(ReopenHandler handler) override;
    // When this start finds a running copy, it asks that one for its
    // settings window instead of its main view. Set before claim().
    void setAsksForSettings(bool asks) { asksForSettings_ = asks; }
    Claim claim() override;
    std::string problem() const override { return problem_; }

private:
    friend struct SingleInstanceMethods;
    struct Served;
    void reopened(const ReopenRequest& request);

    std::string name_;
    std::mutex mutex_;
    ReopenHandler handler_;
    std::unique_ptr<SdBusLoop> loop_;
    std::unique_ptr<Served> served_;
    std::unique_ptr<SingleInstance> withoutBus_;
    bool asksForSettings_ = false;
    std::string problem_;
};

} // namespace quillotte::platform
