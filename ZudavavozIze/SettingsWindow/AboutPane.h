#pragma once

#include <QWidget>

#include <functional>
#include <string>

namespace quillotte {

class AppSettings;

// The About pane: which application and version this is, that dictations
// stay on the computer, the build's identifier and trigger, and the
// licences. Read-only. Main thread.
class AboutPane final : public QWidget {
public:
    struct Services {
        AppSettings* settings = nullptr;
        std::string versionText;
        std::function<void()> showLicences;
    };
    explicit AboutPane(Services services, QWidget* parent = nullptr);
};

} // namespace quillotte
