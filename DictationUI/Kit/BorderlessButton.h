#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QAbstractButton>

namespace quillotte {

// The platform's borderless button: its title alone, in the system font at
// 12 points semibold in the primary ink, with no frame and no fill. The
// title is shown as it is (an ampersand is no shortcut mark). Pressed it
// dims to 0.6, disabled to 0.4. Main thread.
class BorderlessButton final : public QAbstractButton, public EnvironmentAware {
public:
    explicit BorderlessButton(const QString& title, QWidget* parent = nullptr);

    void setEnvironment(const ViewEnvironment& environment) override;
    const QString& title() const { return title_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The title's font.
    static QFont titleFont();
    // The title's baseline from the top at a height: the title stands in
    // the middle.
    static double baselineAt(int height);
    // The opacity the title is drawn at.
    double inkOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    ViewEnvironment environment_;
};

} // namespace quillotte
