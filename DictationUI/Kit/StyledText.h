#pragma once

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <functional>

namespace quillotte {

class TextBlock;

// A text whose style is worked out from the environment, so that it follows
// the reading scale and the desktop's text size when they change. Main
// thread.
class StyledText final : public QWidget, public EnvironmentAware {
public:
    using Style = std::function<TextStyle(const ViewEnvironment&)>;

    StyledText(const QString& text, Style style, QWidget* parent = nullptr);
    TextBlock* block() const { return block_; }
    void setText(const QString& text);
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    Style style_;
    TextBlock* block_;
};

} // namespace quillotte
