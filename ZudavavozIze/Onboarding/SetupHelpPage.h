#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "ZudavavozIze/App/SystemSettingsLink.h"

#include <QWidget>

namespace quillotte {

class TextBlock;

// Our own page for a setting the desktop has no settings program for: a
// title and what to do, in a small window the guide card stands beside.
class SetupHelpPage final : public QWidget, public EnvironmentAware {
public:
    static constexpr int pageWidth = 480;
    static constexpr int pageHeight = 300;

    explicit SetupHelpPage(QWidget* parent = nullptr);
    void showLink(SystemSettingsLink link);
    SystemSettingsLink link() const { return link_; }
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SystemSettingsLink link_ = SystemSettingsLink::privacyAndSecurity;
    ViewEnvironment environment_;
    TextBlock* title_;
    TextBlock* text_;
};

} // namespace quillotte
