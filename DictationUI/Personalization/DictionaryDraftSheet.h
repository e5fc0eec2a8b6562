#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Personalization/DictionaryDraft.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quillotte {

class DictionaryPaneModel;
class EditorialRows;
class SymbolText;
class TextBlock;

// The sheet that adds or edits a term. Its fields write into the model's
// open draft, which is checked after every change; with the draft closed
// they keep the values the sheet opened with and ignore typing. "Save" is
// the default button and never disabled: the model decides. Main thread.
class DictionaryDraftSheet final : public QDialog {
public:
    static constexpr int sheetWidth = 460;
    static constexpr int sheetMargin = 20;
    static constexpr int sheetSpacing = 14;

    DictionaryDraftSheet(std::shared_ptr<DictionaryPaneModel> model, DictionaryDraft initialDraft,
                         const ViewEnvironment& environment, QWidget* parent = nullptr);
    ~DictionaryDraftSheet() override;

    QLineEdit* termField() const { return term_; }
    QLineEdit* replacementField() const { return replacement_; }
    QLineEdit* pronunciationField() const { return pronunciation_; }
    QCheckBox* starSwitch() const { return star_; }
    QCheckBox* useSwitch() const { return use_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The grouped form that holds the fields and switches.
    EditorialRows* form() const { return form_; }
    // The texts under the term and pronunciation fields, as shown.
    QString termProblemText() const;
    QString pronunciationNoteText() const;

private:
    void showProblems();
    template <class F>
    void write(F&& change);

    std::shared_ptr<DictionaryPaneModel> model_;
    ViewEnvironment environment_;
    QLineEdit* term_;
    QLineEdit* replacement_;
    QLineEdit* pronunciation_;
    QCheckBox* star_;
    QCheckBox* use_;
    QPushButton* save_;
    QPushButton* cancel_;
    EditorialRows* form_;
    QWidget* termProblem_;
    QWidget* termProblemRow_;
    QWidget* pronunciationNote_;
    QWidget* pronunciationNoteRow_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillotte
