#pragma once

#include "ZudavavozIze/SettingsWindow/ChordRecorderModel.h"

#include <QWidget>

#include <memory>
#include <set>

class QPushButton;

namespace quillotte {

class TextBlock;

// The chord recorder as a settings row: the chord (or what is held while
// recording) and a Record / Stop button. While recording it watches the
// modifier keys of the events that reach this application and hands them
// on untouched; it stops when the row goes away. Main thread.
class ChordRecorderRow final : public QWidget {
public:
    ChordRecorderRow(const QString& title, std::unique_ptr<ChordRecorderModel> model, QWidget* parent = nullptr);
    ~ChordRecorderRow() override;

    ChordRecorderModel& model() { return *model_; }
    QPushButton* button() const { return button_; }
    TextBlock* display() const { return display_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setRecording(bool on);
    void redraw();

    std::unique_ptr<ChordRecorderModel> model_;
    TextBlock* display_;
    QPushButton* button_;
    std::set<ChordRecorderModel::Modifier> held_;
};

} // namespace quillotte
