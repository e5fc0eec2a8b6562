#pragma once

#include "Platform/Input/KeyWatcher.h"
#include "Platform/Input/PortalShortcutSession.h"

#include <tl/expected.hpp>

#include <memory>
#include <string>

namespace quillotte::platform {

// A watch of the trigger through the desktop's global shortcuts portal, for
// Wayland sessions, where no application may watch the whole keyboard: one
// of the shared portal session's shortcuts (the trigger's or the edit
// chord's), held, is reported as its keys held (PortalShortcutSession). Listen-only. Disabled while the portal or
// the bus is away; enable() asks the portal again.
class PortalShortcutWatcher final : public KeyWatcher {
public:
    [[nodiscard]] static tl::expected<std::unique_ptr<PortalShortcutWatcher>, std::string>
    create(std::shared_ptr<PortalShortcutSession> session, std::string shortcutId = PortalShortcut::triggerId);
    ~PortalShortcutWatcher() override;
    PortalShortcutWatcher(const PortalShortcutWatcher&) = delete;
    PortalShortcutWatcher& operator=(const PortalShortcutWatcher&) = delete;

    void runSlice(Duration slice, const Handler& handle) override;
    bool isEnabled() override { return session_->isConnected(); }
    bool enable() override { return session_->reconnect(); }
    void wake() override { inbox_->wake(); }
    bool canSwallow() const override { return false; }

private:
    PortalShortcutWatcher(std::shared_ptr<PortalShortcutSession> session,
                          std::shared_ptr<PortalShortcutSession::Inbox> inbox)
        : session_(std::move(session)), inbox_(std::move(inbox)) {}

    std::shared_ptr<PortalShortcutSession> session_;
    std::shared_ptr<PortalShortcutSession::Inbox> inbox_;
};

} // namespace quillotte::platform
