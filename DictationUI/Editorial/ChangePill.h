#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

namespace quillotte {

// A small capsule with a change text ("+12 % this week"), led by an up-right
// arrow when the change is upward. The text is shown verbatim and is all
// that is spoken. Main thread.
class ChangePill final : public QWidget, public EnvironmentAware {
public:
    // What the pill draws, decided without a display.
    struct Look {
        bool showsArrow = false;
        Rgba ink;
        Rgba fill;
        friend bool operator==(const Look&, const Look&) = default;
    };
    // Ink: the tint when up, otherwise the primary colour at the quiet-ink
    // opacity; the capsule: the same base colour at `fillOpacity`.
    static Look look(bool isUp, const Rgba& tint, double fillOpacity, const ViewEnvironment& environment);

    static constexpr double horizontalPadding = 8;
    static constexpr double verticalPadding = 4;
    static constexpr double spacing = 3;
    static constexpr double textSize = 11;

    ChangePill(const QString& text, bool isUp, DynamicColor tint, double fillOpacity, QWidget* parent = nullptr);

    void setEnvironment(const ViewEnvironment& environment) override;
    Look currentLook() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool isUp_;
    DynamicColor tint_;
    double fillOpacity_;
    ViewEnvironment environment_;
};

} // namespace quillotte
