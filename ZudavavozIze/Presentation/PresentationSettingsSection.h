#pragma once

#include "ZudavavozIze/Settings/AppPresentationMode.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;

// The settings section "Show Quillotte as": one radio row per presentation
// and, under the window row, the switch that keeps the tray icon too (only
// changeable in the window presentation). It writes the two settings; the
// presentation controller applies them at once. Main thread.
class PresentationSettingsSection {
public:
    static constexpr const char* label = "Show Quillotte as";
    static constexpr const char* footer = "The change takes effect straight away.";
    // The tray holds the icon here; there is no menu bar.
    static constexpr const char* keepIconTitle = "Also keep the tray icon";
    static constexpr double switchIndent = 26;

    struct RadioRow {
        AppPresentationMode mode;
        std::string title;
        std::string detail;
        bool isSelected = false;
        friend bool operator==(const RadioRow&, const RadioRow&) = default;
    };
    struct SwitchRow {
        std::string title;
        bool isOn = false;
        bool isEnabled = false;
        friend bool operator==(const SwitchRow&, const SwitchRow&) = default;
    };

    explicit PresentationSettingsSection(AppSettings& settings) : settings_(settings) {}

    std::vector<RadioRow> radioRows() const;
    SwitchRow keepIconSwitch() const;
    void choose(AppPresentationMode mode);
    // Ignored while the switch is disabled.
    void setKeepsIcon(bool on);

private:
    AppSettings& settings_;
};

} // namespace quillotte
