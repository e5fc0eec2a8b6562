#pragma once

#include "DictationUI/About/AcknowledgementsModel.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <vector>

class QScrollArea;

namespace quillotte {

class TextBlock;

// The About window's content: a header (the waveform symbol beside the
// application's name and version line, read out as one element), a
// hairline, and below it the acknowledgements as plain, selectable reading
// text in a scroll area. The texts follow the environment's reading scale;
// the size hint is the whole content unscrolled at the window's width, so
// it grows with the scale. Main thread.
class AcknowledgementsView final : public QWidget, public EnvironmentAware {
public:
    explicit AcknowledgementsView(AcknowledgementsModel model, QWidget* parent = nullptr);
    ~AcknowledgementsView() override;

    const AcknowledgementsModel& model() const { return model_; }
    const ViewEnvironment& environment() const { return environment_; }
    void setEnvironment(const ViewEnvironment& environment) override;

    QWidget* header() const { return header_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Every text the view draws, header first, in reading order.
    const std::vector<TextBlock*>& texts() const { return texts_; }
    TextBlock* acknowledgements() const { return body_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextBlock* addText(const QString& text, QWidget* parent);
    void restyle();

    AcknowledgementsModel model_;
    ViewEnvironment environment_;
    QWidget* header_;
    QWidget* symbol_;
    TextBlock* name_;
    TextBlock* version_;
    QWidget* divider_;
    QScrollArea* scroll_;
    QWidget* column_;
    TextBlock* body_;
    std::vector<TextBlock*> texts_;
};

} // namespace quillotte
