#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QIcon>
#include <QWidget>

#include <optional>

namespace quillotte {

// The icon of an installed application, found by its identifier: the
// desktop entry "<identifier>.desktop" in the XDG data folders names the
// icon, which comes from the icon theme (or the file the entry names). An
// empty identifier, or an application that is not installed, shows the
// dashed placeholder symbol in quiet ink. Icons are looked up once per
// identifier for the process. Hidden from accessibility. Main thread.
class AppIconView final : public QWidget, public EnvironmentAware {
public:
    AppIconView(const QString& bundleIdentifier, double size, QWidget* parent = nullptr);

    // The icon of the application, or none.
    static std::optional<QIcon> iconFor(const QString& bundleIdentifier);
    bool showsPlaceholder() const { return !icon_; }

    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QIcon> icon_;
    double size_;
    ViewEnvironment environment_;
};

} // namespace quillotte
