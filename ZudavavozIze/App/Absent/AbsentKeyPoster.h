#pragma once

#include "Platform/Input/KeyPoster.h"

namespace quillotte {

// Keys without a display to post them to: nothing can be typed.
class AbsentKeyPoster final : public platform::KeyPoster {
public:
    bool canPost() override { return false; }
    std::optional<unsigned> keyCodeForCharacter(std::string_view) override { return std::nullopt; }
    std::optional<unsigned> keyCode(platform::NamedKey) override { return std::nullopt; }
    platform::HeldModifiers heldModifiers() override { return {}; }
    bool post(unsigned, bool) override { return false; }
    bool typeText(std::string_view) override { return false; }
};

} // namespace quillotte
