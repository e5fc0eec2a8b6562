#pragma once

#include "Platform/Workspace/SettingsPages.h"

#include <vector>

namespace quillotte::platform {

// Records the pages asked for; answers `opens`.
class FakeSettingsPages final : public SettingsPages {
public:
    bool open(SettingsPage page) override {
        opened.push_back(page);
        return opens;
    }
    bool opens = true;
    std::vector<SettingsPage> opened;
};

} // namespace quillotte::platform
