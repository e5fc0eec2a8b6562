#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Personalization/SnippetsPaneModel.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillotte {

class TextBlock;

// One snippet of the snippets pane: trigger, a preview of its expansion,
// uses, the in-use switch, edit and delete (which the pane confirms).
// Main thread.
class SnippetRow final : public QWidget {
public:
    SnippetRow(SnippetEntry entry, std::shared_ptr<SnippetsPaneModel> model, std::function<void()> onDelete,
               const ViewEnvironment& environment, QWidget* parent = nullptr);
    const SnippetEntry& entry() const { return entry_; }

private:
    SnippetEntry entry_;
};

// The expansion editor's outline: a rounded rectangle of radius 6 stroked
// 1 point wide in the quaternary ink around the editor.
class ExpansionOutline final : public QWidget {
public:
    static constexpr double cornerRadius = 6;
    static constexpr double strokeWidth = 1;
    explicit ExpansionOutline(const ViewEnvironment& environment, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ViewEnvironment environment_;
};

// The sheet that adds or edits a snippet, 480 points wide. Its fields write
// into the model's open draft, which is checked after every change; the
// count line shows the expansion's characters against the limit. Main
// thread.
class SnippetEditorSheet final : public QDialog {
public:
    static constexpr int sheetWidth = 480;
    static constexpr int minimumEditorHeight = 140;

    SnippetEditorSheet(std::shared_ptr<SnippetsPaneModel> model, SnippetDraft initialDraft,
                       const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~SnippetEditorSheet() override;
    QLineEdit* triggerField() const { return trigger_; }
    QPlainTextEdit* expansionEditor() const { return expansion_; }
    QCheckBox* useSwitch() const { return use_; }
    QPushButton* saveButton() const { return save_; }
    TextBlock* countLine() const { return count_; }

private:
    void showProblems();
    template <class F>
    void write(F&& change);

    std::shared_ptr<SnippetsPaneModel> model_;
    ViewEnvironment environment_;
    QLineEdit* trigger_;
    QPlainTextEdit* expansion_;
    QCheckBox* use_;
    QPushButton* save_;
    TextBlock* count_;
    QWidget* triggerProblem_;
    QWidget* expansionProblem_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillotte
