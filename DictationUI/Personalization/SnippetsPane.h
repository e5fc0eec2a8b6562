#pragma once

#include "DictationCore/Concurrency/Subscription.h"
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

class PaneSection;
class RebuildWhenNoButtonIsDown;
class SnippetEditorSheet;
class SnippetsPaneModel;
struct SnippetEntry;

// The page of the snippets: search, "Add", the snippets, what the
// placeholders stand for, and import and export. Loads the model each time
// it is shown. Takes the window's environment (the text size among it) and
// is drawn anew by it. Main thread.
class SnippetsPane final : public QWidget, public EnvironmentAware {
public:
    struct FileDialogs {
        std::function<std::optional<std::string>(QWidget*)> openPath;
        std::function<std::optional<std::string>(QWidget*, PersonalizationFileFormat, const std::string& name)>
            savePath;
    };

    SnippetsPane(std::shared_ptr<SnippetsPaneModel> model, const ViewEnvironment& environment,
                 QWidget* parent = nullptr);
    ~SnippetsPane() override;

    void setEnvironment(const ViewEnvironment& environment) override;

    void setFileDialogs(FileDialogs dialogs);
    void importFrom(const std::string& path);
    // Writes the export in `format` to `path`; false, and a notice that
    // says so, when it could not.
    bool exportTo(const std::string& path, PersonalizationFileFormat format);
    void askToDelete(const SnippetEntry& entry);

    QLineEdit* searchField() const { return search_; }
    QAbstractButton* addButton() const { return add_; }
    SnippetEditorSheet* sheet() const { return sheet_; }
    QMessageBox* deleteConfirmation() const { return confirmation_.box(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPage();
    void rebuildList();
    void rebuildNotice();
    void presentSheet();

    std::shared_ptr<SnippetsPaneModel> model_;
    ViewEnvironment environment_;
    FileDialogs dialogs_;
    PanePageRebuild pageRebuild_;
    PaneSection* list_;
    RebuildWhenNoButtonIsDown* listRebuild_;
    PaneSection* files_;
    QLineEdit* search_;
    QAbstractButton* add_;
    SnippetEditorSheet* sheet_ = nullptr;
    // The identity of the draft the sheet was presented for.
    std::optional<std::string> sheetIdentity_;
    DeleteConfirmation confirmation_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillotte
