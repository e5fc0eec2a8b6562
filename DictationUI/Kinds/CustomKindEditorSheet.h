#pragma once

#include "DictationUI/Kinds/CustomKindEditorModel.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillotte {

class TextBlock;

// The sheet in which the user names a kind, picks its mark and writes its
// rules, one to a line. The message of a refused rule shows in the system
// red and keeps Save off while the user types. Save (Ctrl+Return) hands the
// finished draft to `onSave` and closes; Cancel (Escape) closes and hands
// nothing back; a plain Return closes nothing. Opened with
// open(), never exec(). Main thread.
class CustomKindEditorSheet final : public QDialog, public EnvironmentAware {
public:
    CustomKindEditorSheet(CustomKindDraft draft, std::function<void(CustomKindDraft)> onSave,
                          QWidget* parent = nullptr);

    const CustomKindEditorModel& model() const { return model_; }
    QLineEdit* nameField() const { return name_; }
    QComboBox* markChooser() const { return mark_; }
    QPlainTextEdit* rulesBox() const { return rules_; }
    QPushButton* saveButton() const { return save_; }
    TextBlock* problemText() const { return problem_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void refresh();
    void saveAndClose();

    CustomKindEditorModel model_;
    std::function<void(CustomKindDraft)> onSave_;
    TextBlock* title_;
    QLineEdit* name_;
    QComboBox* mark_;
    QPlainTextEdit* rules_;
    TextBlock* problem_;
    TextBlock* note_;
    QPushButton* save_;
    ViewEnvironment environment_;
};

} // namespace quillotte
