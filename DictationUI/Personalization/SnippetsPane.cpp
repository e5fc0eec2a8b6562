/*
 * Shows the snippets page and links it to the model. Model changes arrive through subscriptions:
 * entries and search text ask for a new list, a notice redraws its line, and a draft opens, keeps
 * or closes the editor sheet. User actions go the other way, as calls on the model, and their
 * effect is seen when the model changes. The page can be built again at any time for a new
 * environment, so its widgets are held in members that buildPage replaces, while the subscriptions
 * stay as they are.
 */
#include "DictationUI/Personalization/SnippetsPane.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/IdentifiedSnippetDraft.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationFiles.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"
#include "DictationUI/Personalization/SnippetEditorSheet.h"
#include "DictationUI/Personalization/SnippetsPaneModel.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace quillotte {

using PersonalizationTypography::Role;

SnippetsPane::SnippetsPane(std::shared_ptr<SnippetsPaneModel> model, const ViewEnvironment& environment,
                           QWidget* parent)
    : QWidget(parent), model_(std::move(model)), environment_(environment), pageRebuild_(this) {
    setObjectName("snippetsPane");
    // The standard dialogs; setFileDialogs can replace them. Both answer nullopt when the user
    // cancels, and the callers then do nothing.
    dialogs_.openPath = [](QWidget* parent) -> std::optional<std::string> {
        const QString path = QFileDialog::getOpenFileName(
            parent, "Import", QString(), QString::fromStdString(PersonalizationExportDocument::importNameFilter()));
        if (path.isEmpty()) return std::nullopt;
        return path.toStdString();
    };
    dialogs_.savePath = [](QWidget* parent, PersonalizationFileFormat format,
                           const std::string& name) -> std::optional<std::string> {
        const QString proposed =
            QString::fromStdString(name + "." + std::string(PersonalizationFileFormats::rawValue(format)));
        const QString path = QFileDialog::getSaveFileName(
            parent, "Export", proposed, QString::fromStdString(PersonalizationFileFormats::nameFilter(format)));
        if (path.isEmpty()) return std::nullopt;
        return path.toStdString();
    };

    // Must come before the subscriptions: their callbacks use listRebuild_, search_ and files_,
    // which have no value until the page is built.
    buildPage();

    subscriptions_.push_back(model_->entries.subscribe([this](const auto&) { listRebuild_->request(); }));
    subscriptions_.push_back(model_->searchText.subscribe([this](const std::string& text) {
        // Setting a line edit's text moves the cursor to the end and clears its undo history, so a
        // field that already shows the text is left alone. Otherwise typing in the middle of a
        // search would throw the cursor to the end.
        if (search_->text().toStdString() != text) search_->setText(QString::fromStdString(text));
        listRebuild_->request();
    }));
    subscriptions_.push_back(model_->notice.subscribe([this](const auto&) { rebuildNotice(); }));
    subscriptions_.push_back(model_->draft.subscribe([this](const auto&) { presentSheet(); }));
}

void SnippetsPane::setEnvironment(const ViewEnvironment& environment) {
    if (environment == environment_) return;
    environment_ = environment;
    buildPage();
}

// Replaces the whole page and points the list, search, add, files and rebuild members at the new
// widgets. Callbacks reach these through this at the time they run, so they find the new widgets;
// a pointer copied before a rebuild must not be used after it.
void SnippetsPane::buildPage() {
    const ViewEnvironment& environment = environment_;
    EditorialPage* page = pageRebuild_.replacePage();

    list_ = new PaneSection("Snippets", QString(PersonalizationPaneTexts::snippetsFooter), environment);
    // This pane takes the platform's bordered buttons, as its Import and
    // Export do.
    auto* add = new BorderedButton("Add");
    // The symbol is rendered to a pixmap in the environment's ink, so it cannot change colour
    // afterwards; a new environment gets a new icon with the rebuilt page.
    add->setIcon(QIcon(QPixmap::fromImage(
        SymbolImage::render("plus", QSizeF(12, 12), Painting::primary(environment), devicePixelRatioF()))));
    add_ = add;
    search_ = pageRebuild_.addSearchBar(list_, "Search your snippets", add_, model_->searchText, environment);
    page->addContent(list_);

    auto* placeholders =
        new PaneSection("Placeholders", QString(PersonalizationPaneTexts::placeholdersFooter), environment);
    for (const auto& item : SnippetPlaceholderHelp::items()) {
        // The token and its explanation stand on one baseline.
        auto* row = new FirstBaselineRow(10);
        row->setObjectName("placeholderRow");
        row->addItem({new TextBlock(QString::fromStdString(item.token),
                                    PersonalizationTypography::style(Role::span, environment)),
                      1,
                      0,
                      true,
                      {}});
        row->addItem({new TextBlock(QString::fromStdString(item.explanation),
                                    PersonalizationTypography::style(Role::interface, environment, true)),
                      0,
                      0,
                      false,
                      {}});
        placeholders->addRow(row);
    }
    page->addContent(placeholders);

    files_ = new PaneSection("Import and export", std::nullopt, environment);
    // The two handlers look up dialogs_ when they are pressed, so dialogs set after the page was
    // built are used too.
    pageRebuild_.addFileButtons(
        files_,
        [this] {
            if (auto path = dialogs_.openPath(this)) importFrom(*path);
        },
        [this](PersonalizationFileFormat format) {
            if (auto path = dialogs_.savePath(this, format, "snippets")) exportTo(*path, format);
        },
        environment);
    page->addContent(files_);

    connect(add_, &QAbstractButton::clicked, this, [this] { model_->startNew(); });

    // Later changes go through request; the first fill is drawn directly, so the new page starts
    // with its rows.
    listRebuild_ = new RebuildWhenNoButtonIsDown(list_, [this] { rebuildList(); });
    rebuildList();
    rebuildNotice();
}

// The subscriptions go first, so that nothing the model reports during teardown calls into a pane
// that is being destroyed. The sheet is then deleted while the pane's members still exist, instead
// of later with the other child widgets; with no sheet open the delete does nothing.
SnippetsPane::~SnippetsPane() {
    subscriptions_.clear();
    delete sheet_;
}

// Replaces both dialogs together. Each must hold a callable, as the buttons call them without a
// check.
void SnippetsPane::setFileDialogs(FileDialogs dialogs) { dialogs_ = std::move(dialogs); }

void SnippetsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->start(model_->load(), Priority::high);
}

void SnippetsPane::rebuildList() {
    list_->clearRows();
    const auto shown = model_->visibleEntries();
    // An empty list has two causes: nothing is stored, or the search hides it all. With three
    // snippets stored and a search that matches none, entries is not empty and the row shows
    // noMatches.
    if (shown.empty()) {
        const char* text =
            model_->entries.get().empty() ? PersonalizationPaneTexts::noSnippets : PersonalizationPaneTexts::noMatches;
        auto* empty = new SymbolText("text.badge.plus", text, Role::interface, environment_);
        empty->setObjectName("emptySnippets");
        list_->addRow(empty);
        return;
    }
    // The delete callback copies the entry because `shown` is gone by the time the button is
    // pressed.
    for (const auto& entry : shown)
        list_->addRow(new SnippetRow(
            entry, model_, [this, entry] { askToDelete(entry); }, environment_));
}

void SnippetsPane::rebuildNotice() {
    files_->clearRows();
    if (const auto& notice = model_->notice.get()) {
        auto* text = new SymbolText("info.circle", QString::fromStdString(*notice), Role::interface, environment_);
        text->setObjectName("notice");
        files_->addRow(text);
    }
}

// Brings the sheet in line with the draft by comparing identities. An unchanged identity, or no
// draft before and after, returns early; a closed draft gives nullopt, which takes the sheet down
// and stops before a new one is made.
void SnippetsPane::presentSheet() {
    const auto& draft = model_->draft.get();
    const std::optional<std::string> identity =
        draft ? std::optional(IdentifiedSnippetDraft{*draft}.id()) : std::nullopt;
    if (identity == sheetIdentity_) return;
    // Typing keeps the sheet; a draft of another snippet replaces it.
    if (sheet_) {
        sheet_->hide();
        // The change of draft may come from the sheet's own Cancel button or its rejected signal,
        // whose handler is still running. Deleting the sheet at once would destroy it under that
        // handler, so it is hidden now and deleted from the event loop.
        sheet_->deleteLater();
        sheet_ = nullptr;
    }
    sheetIdentity_ = identity;
    if (!draft) return;
    sheet_ = new SnippetEditorSheet(model_, *draft, environment_, this);
    // The sheet blocks its parent window, but show returns at once; the outcome arrives through
    // the draft, not as a dialog result.
    sheet_->setWindowModality(Qt::WindowModal);
    sheet_->show();
}

void SnippetsPane::askToDelete(const SnippetEntry& entry) {
    // Only the id is kept for the answer, since `entry` is a reference that may no longer be valid
    // when the user confirms.
    const Uuid id = entry.id;
    confirmation_.ask(this, QString::fromStdString(PersonalizationPaneTexts::deleteSnippetTitle(entry.trigger)),
                      PersonalizationPaneTexts::deleteSnippetMessage,
                      [this, id] { model_->start(model_->remove(id)); });
}

void SnippetsPane::importFrom(const std::string& path) {
    auto bytes = PersonalizationFiles::read(path);
    // A file that cannot be opened, or is not UTF-8 text, still gets a notice
    // that says what is wrong with it: left unchanged, the notice would go on
    // showing an earlier import's count as if it were this file's.
    if (!bytes) {
        model_->notice.set(std::string(PersonalizationFiles::cannotOpenNotice));
        return;
    }
    // Reading and decoding fail separately: bytes that were read but do not make a document are
    // reported by the model, not with the notice above.
    auto document = PersonalizationExportDocument::fromBytes(*bytes);
    if (!document) {
        model_->importUnreadable();
        return;
    }
    // The path decides whether the text is imported as JSON; the content is not looked at here.
    model_->start(model_->importFile(std::move(document->text), PersonalizationFiles::isJSONPath(path)));
}

bool SnippetsPane::exportTo(const std::string& path, PersonalizationFileFormat format) {
    // The whole export is made in memory before anything is written to the path.
    const PersonalizationExportDocument document{format == PersonalizationFileFormat::json ? model_->exportJSON()
                                                                                           : model_->exportPlainText()};
    if (PersonalizationFiles::write(path, document)) return true;
    // We write the file ourselves, not a system panel: a failed write left
    // silent would let the user think the export was saved.
    model_->notice.set(std::string(PersonalizationFiles::cannotWriteNotice));
    return false;
}

} // namespace quillotte
