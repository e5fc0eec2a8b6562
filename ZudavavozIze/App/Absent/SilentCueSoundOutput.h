#pragma once

#include "Platform/Audio/CueSoundOutput.h"

namespace quillotte {

// Cues without a sound server to play them on: accepted and never heard.
class SilentCueSoundOutput final : public platform::CueSoundOutput {
public:
    bool load(const std::string&, const std::filesystem::path&) override { return true; }
    void play(const std::string&, float) override {}
};

} // namespace quillotte
