#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <functional>

class QAbstractButton;

namespace quillotte {

class TextBlock;

// The invitation to the voice-training course: the guide, a title, one line
// (worded for a phone or for a computer) and two buttons, on the plain
// editorial card. It only draws and forwards the two presses. Main thread.
class TeachInvitationCard final : public QWidget, public EnvironmentAware {
public:
    TeachInvitationCard(bool isPhone, std::function<void()> onStart, std::function<void()> onNotNow,
                        QWidget* parent = nullptr);

    QAbstractButton* startButton() const { return start_; }
    QAbstractButton* notNowButton() const { return notNow_; }
    TextBlock* lineText() const { return line_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void styleNotNow(const ViewEnvironment& environment);

    TextBlock* title_;
    TextBlock* line_;
    QAbstractButton* start_;
    QAbstractButton* notNow_;
};

} // namespace quillotte
