#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"
#include "ZudavavozIze/SettingsWindow/ChordRecorderModel.h"

#include <QWidget>

#include <memory>

class QPushButton;

namespace quillotte {

class TextBlock;

// The chord recorder as a settings row: the chord (or what is held while
// recording) and a Record / Stop button. While recording it watches the
// modifier keys of the events that reach this application and hands them
// on untouched; it stops when the row goes away. What is held is read from
// each event's own modifier flags, so a key held before Record counts and a
// release that went to another application does not leave a key counted.
// Main thread.
class ChordRecorderRow final : public QWidget, public EnvironmentAware {
public:
    ChordRecorderRow(const QString& title, std::unique_ptr<ChordRecorderModel> model, QWidget* parent = nullptr);
    ~ChordRecorderRow() override;

    ChordRecorderModel& model() { return *model_; }
    QPushButton* button() const { return button_; }
    TextBlock* display() const { return display_; }
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setRecording(bool on);
    void redraw();

    std::unique_ptr<ChordRecorderModel> model_;
    TextBlock* display_;
    QPushButton* button_;
};

} // namespace quillotte
