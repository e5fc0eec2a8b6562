/*
 * Gathers the settings and the desktop's display preferences into one ViewEnvironment and sets it
 * on a shared source when a change is reported. The constructor takes the first reading and
 * refresh takes later ones, both through read, which keeps no state. The notices that lead to
 * refresh are hooked up by follow, after construction.
 */
#include "ZudavavozIze/App/DesktopViewEnvironment.h"

#include "DictationCore/Concurrency/MainExecutor.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::shared_ptr<DesktopViewEnvironment> DesktopViewEnvironment::make(Inputs inputs) {
    // follow needs weak_from_this, which is empty until a shared_ptr owns the object; called from
    // the constructor, its callbacks would never reach refresh.
    std::shared_ptr<DesktopViewEnvironment> environment(new DesktopViewEnvironment(std::move(inputs)));
    environment->follow();
    return environment;
}

DesktopViewEnvironment::DesktopViewEnvironment(Inputs inputs)
    : inputs_(std::move(inputs)), source_(std::make_shared<ViewEnvironmentSource>(
                                      read(inputs_.settings, inputs_.motion.get(), inputs_.display.get()))) {}

ViewEnvironment DesktopViewEnvironment::read(const AppSettings& settings, const platform::MotionPreference* motion,
                                             const platform::DisplayAccessibility* display) {
    ViewEnvironment e;
    e.readingScale = readingScaleOf(settings.textSize.get());
    e.guideIsShown = settings.showsGuide.get();
    e.reduceMotion = motion && motion->reducesMotion();
    if (display) {
        const platform::DisplayPreferences preferences = display->current();
        e.boldText = preferences.boldText;
        e.increaseContrast = preferences.increaseContrast;
        // The desktops have no setting of their own for less transparency;
        // high contrast is the nearest, so it stands for both.
        e.reduceTransparency = preferences.increaseContrast;
    }
    return e;
}

void DesktopViewEnvironment::refresh() {
    source_->set(read(inputs_.settings, inputs_.motion.get(), inputs_.display.get()));
}

void DesktopViewEnvironment::follow() {
    AppSettings& settings = inputs_.settings;
    std::weak_ptr<DesktopViewEnvironment> weak = weak_from_this();
    // Holding the object weakly keeps the callbacks from prolonging its life; one that runs after
    // its end does nothing.
    auto again = [weak] {
        if (auto self = weak.lock()) self->refresh();
    };
    // The settings change on the main executor, where their observers are told.
    settingsWatch_.push_back(settings.textSize.subscribe([again](const TextSizePreference&) { again(); }));
    settingsWatch_.push_back(settings.showsGuide.subscribe([again](const bool&) { again(); }));
    MainExecutor* main = &inputs_.main;
    // Desktop changes are posted, so refresh runs on the main executor whichever thread reports
    // them. The raw pointer requires that executor to outlive these callbacks.
    auto later = [main, again] { main->post(again); };
    if (inputs_.motion) inputs_.motion->setOnChange(later);
    if (inputs_.display) inputs_.display->setOnChange(later);
}

} // namespace quillotte
