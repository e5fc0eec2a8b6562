#pragma once

#include "Platform/Desktop/MotionPreference.h"

#include <memory>

namespace quillotte::platform {

// The desktop's animation setting through GSettings: GNOME's
// org.gnome.desktop.interface enable-animations (false asks for less
// motion). A desktop without that schema or key asks for nothing, so motion
// stays on; GSettings itself aborts on a missing schema, so the schema is
// looked up first. Change signals arrive through the GLib main context,
// which Qt's event loop runs on the main thread.
class GSettingsMotionPreference final : public MotionPreference {
public:
    static constexpr const char* schema = "org.gnome.desktop.interface";
    static constexpr const char* key = "enable-animations";

    // Never fails: without the schema the preference reads false.
    static std::unique_ptr<GSettingsMotionPreference> create();
    ~GSettingsMotionPreference() override;

    bool reducesMotion() const override;
    void setOnChange(std::function<void()> onChange) override;
    // Whether the schema and key were found.
    bool isConnected() const;

private:
    struct Impl;
    explicit GSettingsMotionPreference(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> const d;
};

} // namespace quillotte::platform
