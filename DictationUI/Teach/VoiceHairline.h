#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

namespace quillotte {

// The voice screens' divider: the primary colour at 10 %, half a point
// high, as wide as it is laid out. Main thread.
class VoiceHairline final : public QWidget, public EnvironmentAware {
public:
    explicit VoiceHairline(QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ViewEnvironment environment_;
};

// The privacy footnote under the score, import and comparison screens.
class TextBlock;
TextBlock* makeVoicePrivacyLine(QWidget* parent);

} // namespace quillotte
