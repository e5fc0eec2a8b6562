#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Personalization/DeleteConfirmation.h"
#include "DictationUI/Personalization/PanePageRebuild.h"
#include "DictationUI/Personalization/PersonalizationExportDocument.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QMessageBox;

namespace quillotte {

class DictionaryDraftSheet;
class DictionaryPaneModel;
class LearnedCorrectionsSection;
class PaneSection;
class RebuildWhenNoButtonIsDown;

// The page where the user looks after the personal dictionary: what the
// engine can learn and its two switches, the terms with search and "Add",
// the learned corrections, and import and export. Everything it shows is
// the model's; it keeps only what its dialogs need. Loads the model each
// time it is shown. Takes the window's environment (the text size among
// it) and is drawn anew by it. Main thread.
class DictionaryPane final : public QWidget, public EnvironmentAware {
public:
    // Where the file dialogs are asked; the pane's own by default. Tests
    // answer them without a dialog.
    struct FileDialogs {
        // The chosen file's path, or none.
        std::function<std::optional<std::string>(QWidget*)> openPath;
        std::function<std::optional<std::string>(QWidget*, PersonalizationFileFormat, const std::string& name)>
            savePath;
    };

    DictionaryPane(std::shared_ptr<DictionaryPaneModel> model, const ViewEnvironment& environment,
                   QWidget* parent = nullptr);
    ~DictionaryPane() override;

    void setEnvironment(const ViewEnvironment& environment) override;

    void setFileDialogs(FileDialogs dialogs);
    // Reads the file at `path` and hands its text to the model; a file that
    // is not UTF-8 gets a notice.
    void importFrom(const std::string& path);
    // Writes the export in `format` to `path`; false, and a notice that
    // says so, when it could not.
    bool exportTo(const std::string& path, PersonalizationFileFormat format);
    // Asks to delete an entry: the confirmation shows.
    void askToDelete(const DictionaryEntry& entry);

    QLineEdit* searchField() const { return search_; }
    QAbstractButton* addButton() const { return add_; }
    DictionaryDraftSheet* sheet() const { return sheet_; }
    LearnedCorrectionsSection* correctionsSection() const { return corrections_; }
    QMessageBox* deleteConfirmation() const { return confirmation_.box(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPage();
    void rebuildEngine();
    void rebuildTerms();
    void rebuildNotice();
    void presentSheet();

    std::shared_ptr<DictionaryPaneModel> model_;
    ViewEnvironment environment_;
    // The switches' values last seen, so that a change by any writer is saved.
    PersonalizationPreferences shownPreferences_;
    FileDialogs dialogs_;
    PanePageRebuild pageRebuild_;
    PaneSection* engine_;
    PaneSection* terms_;
    QWidget* termList_;
    QWidget* noticeBox_;
    QLineEdit* search_;
    QAbstractButton* add_;
    LearnedCorrectionsSection* corrections_;
    RebuildWhenNoButtonIsDown* engineRebuild_;
    RebuildWhenNoButtonIsDown* termsRebuild_;
    DictionaryDraftSheet* sheet_ = nullptr;
    DeleteConfirmation confirmation_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillotte
