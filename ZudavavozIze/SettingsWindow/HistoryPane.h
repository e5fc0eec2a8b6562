#pragma once

#include "ZudavavozIze/SettingsWindow/HistoryPaneModel.h"

#include <QWidget>

#include <memory>

class QMessageBox;

namespace quillotte {

class SettingsChooserRow;
class SettingsNoteRow;
class SettingsSection;

// The History pane: retention with "Apply now", the audio of corrected
// dictations, the streak goal, learning from edits, sync, and export,
// import and erase. Draws its model and asks the model's questions as
// alerts. Main thread.
class HistoryPane final : public QWidget {
public:
    HistoryPane(std::shared_ptr<HistoryPaneModel> model, AppSettings& settings, QWidget* parent = nullptr);
    ~HistoryPane() override;

    HistoryPaneModel& model() { return *model_; }
    // The open question, if any.
    QMessageBox* question() const { return question_; }

private:
    void redraw();
    void ask(const QString& title, const QString& message, const QString& yes, const QString& no,
             std::function<void(bool)> answer);

    std::shared_ptr<HistoryPaneModel> model_;
    AppSettings& settings_;
    class Parts;
    std::unique_ptr<Parts> p_;
    QMessageBox* question_ = nullptr;
};

} // namespace quillotte
