#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Onboarding/SetupGuideCardState.h"

#include <QRegion>
#include <QWidget>

namespace quillotte {

// The guide card's content: the arrow and the dark card with its line, in a
// panel 312 × 118 whose 22-point margin holds the shadows. One
// accessibility element, named by the line. Main thread.
class SetupGuideCardView final : public QWidget, public EnvironmentAware {
public:
    explicit SetupGuideCardView(SetupGuideCardState state, QWidget* parent = nullptr);
    void setState(SetupGuideCardState state);
    const SetupGuideCardState& state() const { return state_; }
    // The line the card shows.
    QString message() const;
    // Where the card draws (the card and its arrow, without the shadow): the
    // window's shape where no compositor blends its clear margin.
    QRegion shape() const;
    void setEnvironment(const ViewEnvironment& environment) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SetupGuideCardState state_;
    ViewEnvironment environment_;
};

} // namespace quillotte
