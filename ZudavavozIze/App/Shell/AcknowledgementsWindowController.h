#pragma once

#include "DictationUI/About/AcknowledgementsModel.h"
#include "Platform/Log/Logger.h"

#include <filesystem>

class QWidget;

namespace quillotte {

class AcknowledgementsView;

// Owns the About window: made on the first `show`, hidden (not destroyed)
// when closed and shown again, never a second one. While it is open it
// counts in the activation policy's open windows. The process has one,
// `shared()`, which the menus use. Main thread.
class AcknowledgementsWindowController {
public:
    // The one the menus use; it lives until the process ends.
    static AcknowledgementsWindowController& shared();
    // What this build is: the project's version and build number, and the
    // acknowledgements file among the resources.
    static AcknowledgementsModel buildModel();
    // This build's version and build number as the About pane shows them,
    // "0.1.0 (7)"; the About window's own line says "(build 7)".
    static std::string appVersionText();
    // The acknowledgements file among the installed resources.
    static std::filesystem::path acknowledgementsFile();

    explicit AcknowledgementsWindowController(AcknowledgementsModel model = buildModel());
    ~AcknowledgementsWindowController();
    AcknowledgementsWindowController(const AcknowledgementsWindowController&) = delete;
    AcknowledgementsWindowController& operator=(const AcknowledgementsWindowController&) = delete;

    // Shows the window, brings it to the front and activates the
    // application. The first show builds it with its texts at `readingScale`
    // (1.0, 1.25 or 1.5 by the text-size setting); the window keeps that
    // scale, as it keeps its texts. A window already open is brought
    // forward, not counted again.
    void show(double readingScale);
    // The window-will-close handling.
    void windowWillClose();

    QWidget* window() const { return window_; }
    AcknowledgementsView* view() const { return view_; }
    bool isVisible() const;

private:
    QWidget* makeWindow(double readingScale);

    AcknowledgementsModel model_;
    QWidget* window_ = nullptr;
    AcknowledgementsView* view_ = nullptr;
    platform::Logger log_{"Presentation"};
};

} // namespace quillotte
