#pragma once

#include "Platform/Accessibility/DisplayAccessibility.h"

#include <memory>
#include <string_view>

namespace quillotte::platform {

// GNOME's settings through GSettings: "high-contrast" of
// org.gnome.desktop.a11y.interface is increased contrast, and an interface
// font ("font-name" of org.gnome.desktop.interface) of a bold face is bold
// text. A schema that is not installed reads as off; GSettings itself would
// abort the process on a missing schema, so each is looked up first. Change
// signals arrive through the GLib main context, which Qt's event loop runs
// on the main thread.
class GSettingsDisplayAccessibility final : public DisplayAccessibility {
public:
    static std::unique_ptr<GSettingsDisplayAccessibility> create();
    ~GSettingsDisplayAccessibility() override;

    DisplayPreferences current() const override;
    void setOnChange(std::function<void()> onChange) override;

    // "Cantarell Bold 11", "Noto Sans Semi-Bold 10": a bold face.
    static bool namesBoldFace(std::string_view fontName);

private:
    GSettingsDisplayAccessibility();
    struct Impl;
    std::unique_ptr<Impl> const d;
};

} // namespace quillotte::platform
