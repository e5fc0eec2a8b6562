#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "Platform/Accessibility/DisplayAccessibility.h"
#include "Platform/Desktop/MotionPreference.h"
#include "ZudavavozIze/Views/ViewEnvironmentSource.h"

#include <memory>
#include <vector>

namespace quillotte {

class AppSettings;
class MainExecutor;

// Keeps the application's one view environment in step with what it is
// made of: the text size and the guide switch of the settings, and the
// desktop's Reduce Motion, contrast and bold text. The desktops have no
// setting of their own for less transparency: high contrast asks for the
// same. Made by the composition root before any surface; lives as long as
// it. Main executor only; the desktop's changes are read again there.
class DesktopViewEnvironment : public std::enable_shared_from_this<DesktopViewEnvironment> {
public:
    struct Inputs {
        AppSettings& settings;
        MainExecutor& main;
        // None: motion stays on.
        std::shared_ptr<platform::MotionPreference> motion;
        // None: contrast and bold text stay off.
        std::shared_ptr<platform::DisplayAccessibility> display;
    };

    static std::shared_ptr<DesktopViewEnvironment> make(Inputs inputs);

    // The environment the settings and the desktop ask for now.
    static ViewEnvironment read(const AppSettings& settings, const platform::MotionPreference* motion,
                                const platform::DisplayAccessibility* display);

    const std::shared_ptr<ViewEnvironmentSource>& source() const { return source_; }
    // Reads everything again.
    void refresh();

private:
    explicit DesktopViewEnvironment(Inputs inputs);
    void follow();

    Inputs inputs_;
    std::shared_ptr<ViewEnvironmentSource> source_;
    std::vector<Subscription> settingsWatch_;
};

} // namespace quillotte
