#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Onboarding/SetupHelpPageState.h"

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
    // Shows the page with these texts, placed anew when it was hidden.
    void showState(const SetupHelpPageState& state);
    const SetupHelpPageState& state() const { return state_; }
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SetupHelpPageState state_;
    ViewEnvironment environment_;
    TextBlock* title_;
    TextBlock* text_;
};

} // namespace quillotte
