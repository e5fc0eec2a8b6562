#pragma once

#include <tl/expected.hpp>

#include <filesystem>
#include <string>

namespace quillotte::platform {

// Starting the application when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    virtual bool isRegistered() = 0;
    // Starts `executable` at every login from now on. The error is a short
    // reason for the log.
    [[nodiscard]] virtual tl::expected<void, std::string> registerExecutable(const std::filesystem::path& executable) = 0;
    [[nodiscard]] virtual tl::expected<void, std::string> unregister() = 0;
};

} // namespace quillotte::platform
