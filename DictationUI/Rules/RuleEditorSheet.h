#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Rules/RuleEditorRequest.h"
#include "DictationUI/Rules/RulesModel.h"

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace quillotte {

class TextBlock;

// The sheet for writing a new rule of a subject or rewriting one. The text
// is checked as the user types; Save stores it through the model and closes
// only when it was stored. Opened with open(). Main thread; the save task
// runs on `main`.
class RuleEditorSheet final : public QDialog, public EnvironmentAware {
public:
    RuleEditorSheet(std::shared_ptr<RulesModel> model, RuleEditorRequest request, Executor& main,
                    QWidget* parent = nullptr);

    const RuleEditorRequest& request() const { return request_; }
    // None while the text is empty (a text of spaces is not).
    std::optional<CleanupRuleBook::RuleProblem> problem() const;
    QPlainTextEdit* field() const { return field_; }
    // The field's visible lines: as many as its text takes, from 1 to 3.
    int fieldLinesForTesting() const { return fieldLines_; }
    QPushButton* saveButton() const { return save_; }
    TextBlock* explanation() const { return explanation_; }
    void setEnvironment(const ViewEnvironment& environment) override;

protected:
    // Return in the field is Save, as a rule is one line.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void fitField();
    // The sheet's height for its width, as its wrapped texts need it.
    void fitHeight();
    void save();

    std::shared_ptr<RulesModel> model_;
    RuleEditorRequest request_;
    Executor& main_;
    TextBlock* title_;
    QPlainTextEdit* field_;
    int fieldLines_ = 1;
    TextBlock* explanation_;
    QPushButton* save_;
    bool saving_ = false;
    ViewEnvironment environment_;
};

} // namespace quillotte
