/*
 * Shows the personal dictionary as one page and turns clicks into calls on the model. The page
 * never edits its own lists: a click changes the model or starts one of its tasks, the model's
 * observed values change, and the subscriptions made in the constructor redraw the section
 * concerned. buildPage makes the sections and fills them, and runs again when the environment
 * changes, while the subscriptions stay as they are. The draft sheet follows the model too: it
 * exists while a draft is open. File import and export pass through replaceable dialog functions,
 * and failures are told in the model's notice.
 */
#include "DictationUI/Personalization/DictionaryPane.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RebuildWhenNoButtonIsDown.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/DictionaryDraftSheet.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/DictionaryRow.h"
#include "DictationUI/Personalization/LearnedCorrectionsSection.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationFiles.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace quillotte {

using PersonalizationTypography::Role;

// The order of the steps matters. buildPage must run before the subscriptions are made, because
// their handlers use search_, engineRebuild_ and termsRebuild_, which have no value until it
// assigns them.
DictionaryPane::DictionaryPane(std::shared_ptr<DictionaryPaneModel> model, const ViewEnvironment& environment,
                               QWidget* parent)
    : QWidget(parent), model_(std::move(model)), environment_(environment), pageRebuild_(this) {
    setObjectName("dictionaryPane");
    dialogs_.openPath = [](QWidget* parent) -> std::optional<std::string> {
        const QString path = QFileDialog::getOpenFileName(
            parent, "Import", QString(), QString::fromStdString(PersonalizationExportDocument::importNameFilter()));
        // A cancelled dialog gives an empty path. It becomes no value here, so the import button's
        // handler does nothing.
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

    buildPage();

    // The starting point is taken from the model before subscribing, so the first change is
    // compared with the model's values and not with a default-made PersonalizationPreferences.
    shownPreferences_ = model_->preferences.get();
    // The handlers reach the rebuilders through the pane at the time of the call, so after
    // buildPage has run again they use the new page's ones without subscribing anew.
    subscriptions_.push_back(model_->capability.subscribe([this](const auto&) { engineRebuild_->request(); }));
    subscriptions_.push_back(model_->preferences.subscribe([this](const PersonalizationPreferences& now) {
        // A switch on screen saves whenever its value changes, whoever changed it.
        const PersonalizationCapability& c = model_->capability.get();
        // Only a switch that the engine supports, on a visible pane, counts. If
        // usesCustomLanguageModel goes from false to true while supportsCustomLanguageModel is
        // false, changed stays false and nothing is saved.
        const bool changed =
            isVisible() && ((c.supportsAtypicalSpeech &&
                             now.optimisesForSpeechPattern != shownPreferences_.optimisesForSpeechPattern) ||
                            (c.supportsCustomLanguageModel &&
                             now.usesCustomLanguageModel != shownPreferences_.usesCustomLanguageModel));
        // Updated even when nothing is saved, so the next comparison is with the last value seen.
        // A load that sets the same preferences again therefore starts no save.
        shownPreferences_ = now;
        if (changed) model_->start(model_->savePreferences());
        engineRebuild_->request();
    }));
    subscriptions_.push_back(model_->entries.subscribe([this](const auto&) { termsRebuild_->request(); }));
    subscriptions_.push_back(model_->searchText.subscribe([this](const std::string& text) {
        // Text typed into the field is already equal and is left alone; setting it again would
        // move the cursor to the end in the middle of typing.
        if (search_->text().toStdString() != text) search_->setText(QString::fromStdString(text));
        termsRebuild_->request();
    }));
    // The notice is redrawn at once and not by request, as its row is plain text with nothing to
    // press.
    subscriptions_.push_back(model_->notice.subscribe([this](const auto&) { rebuildNotice(); }));
    subscriptions_.push_back(model_->draft.subscribe([this](const auto&) { presentSheet(); }));
}

// An equal environment costs no rebuild. A sheet that is already open keeps the environment it was
// made with, since only the page is built again.
void DictionaryPane::setEnvironment(const ViewEnvironment& environment) {
    if (environment == environment_) return;
    environment_ = environment;
    buildPage();
}

// Each run points the section, button, search and rebuilder members at the new page, so a pointer
// taken from an accessor such as searchField() must not be kept across a change of environment.
// What the user typed in the search is not lost, because it lives in the model's searchText.
void DictionaryPane::buildPage() {
    const ViewEnvironment& environment = environment_;
    EditorialPage* page = pageRebuild_.replacePage();

    engine_ = new PaneSection("This model", std::nullopt, environment);
    page->addContent(engine_);

    terms_ = new PaneSection("Terms", QString(PersonalizationPaneTexts::termsFooter), environment);
    add_ = new QuietButton("Add", false, "plus");
    search_ = pageRebuild_.addSearchBar(terms_, "Search your terms", add_, model_->searchText, environment);
    page->addContent(terms_);
    termList_ = terms_;

    corrections_ = new LearnedCorrectionsSection(model_, environment);
    page->addContent(corrections_);

    auto* files = new PaneSection("Import and export", QString(PersonalizationPaneTexts::importFooter), environment);
    pageRebuild_.addFileButtons(
        files,
        [this] {
            // dialogs_ is read when the button is pressed, so functions given later through
            // setFileDialogs take effect on a page already built.
            if (auto path = dialogs_.openPath(this)) importFrom(*path);
        },
        [this](PersonalizationFileFormat format) {
            if (auto path = dialogs_.savePath(this, format, "dictionary")) exportTo(*path, format);
        },
        environment);
    // The notice appears in the import and export section. rebuildNotice casts this pointer back
    // to PaneSection without a check, so it must point to one.
    noticeBox_ = files;
    page->addContent(files);

    // The click only opens a draft in the model; the draft subscription then calls presentSheet,
    // the same path that editing a term takes.
    connect(add_, &QAbstractButton::clicked, this, [this] { model_->beginNewTerm(); });

    engineRebuild_ = new RebuildWhenNoButtonIsDown(engine_, [this] { rebuildEngine(); });
    termsRebuild_ = new RebuildWhenNoButtonIsDown(terms_, [this] { rebuildTerms(); });
    // The first fill is called directly, as nothing on the new page can be pressed yet. Later ones
    // for the engine and the terms go through the rebuilders.
    rebuildEngine();
    rebuildTerms();
    rebuildNotice();
}

DictionaryPane::~DictionaryPane() {
    // Subscriptions end first, so no change in the model can call into a pane being torn down. The
    // sheet, if one is open, is then deleted while the pane's members still exist, instead of
    // being left to the base class.
    subscriptions_.clear();
    delete sheet_;
}

// Replaces both functions together. Each must be set, as calling an empty std::function throws.
void DictionaryPane::setFileDialogs(FileDialogs dialogs) { dialogs_ = std::move(dialogs); }

void DictionaryPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs at every show event, which Qt also sends when a minimised window is restored, so the
    // load must bear being repeated.
    model_->start(model_->load());
}

void DictionaryPane::rebuildEngine() {
    engine_->clearRows();
    const auto& capability = model_->capability.get();
    {
        auto* summary = new SymbolText(capability.biasSummarySymbol(), QString::fromStdString(capability.biasSummary()),
                                       Role::reading, environment_, false);
        summary->setObjectName("engineSummary");
        // Reading text keeps to the reading measure, however wide the pane.
        TextStyle reading = summary->text()->style();
        reading.maximumWidth = PersonalizationTypography::readingWidth(environment_.readingScale);
        summary->text()->setStyle(reading);
        engine_->addRow(summary);
    }
    // The pointer to member says which preference a switch stands for, so one handler serves both
    // switches.
    auto addSwitch = [this](const char* name, bool on, const char* title, const std::string& detail,
                            bool PersonalizationPreferences::*field) {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(4);
        texts->addWidget(new TextBlock(title, PersonalizationTypography::style(Role::interfaceEmphasis, environment_)));
        if (!detail.empty())
            texts->addWidget(new TextBlock(QString::fromStdString(detail),
                                           PersonalizationTypography::style(Role::interface, environment_, true)));
        row->addLayout(texts, 1);
        // A toggle of a grouped form is the platform's switch.
        auto* toggle = new SwitchToggle(environment_);
        toggle->setObjectName(name);
        toggle->setAccessibleName(title);
        // Set before the signal is connected. Otherwise drawing a switch that is on would count as
        // a change and write to the preferences during the rebuild.
        toggle->setChecked(on);
        connect(toggle, &QCheckBox::toggled, this, [this, field](bool value) {
            // Starts from the model's present preferences and changes one field, so the other
            // switch's value is kept. Setting them is enough: the subscription saves them and
            // requests the redraw, which avoids replacing this toggle directly from its own
            // signal.
            auto p = model_->preferences.get();
            p.*field = value;
            model_->preferences.set(p);
        });
        row->addWidget(toggle, 0, Qt::AlignTop);
        engine_->addRow(box);
    };
    const auto& preferences = model_->preferences.get();
    if (capability.supportsAtypicalSpeech)
        addSwitch("optimisesForSpeechPattern", preferences.optimisesForSpeechPattern, "Optimize for my speech pattern",
                  "Tells the speech model your speech may not sound like the average voice. Whether it helps you is "
                  "not measured yet.",
                  &PersonalizationPreferences::optimisesForSpeechPattern);
    if (capability.supportsCustomLanguageModel)
        addSwitch("usesCustomLanguageModel", preferences.usesCustomLanguageModel, "Build a model from my words",
                  capability.customModelMessage, &PersonalizationPreferences::usesCustomLanguageModel);
}

void DictionaryPane::rebuildTerms() {
    terms_->clearRows();
    const auto shown = model_->visibleEntries();
    if (shown.empty()) {
        // The full list decides the text, not the search. With 12 terms and a search that fits
        // none, noMatches is shown; with no terms at all it is noTerms, whatever the search says.
        const char* text =
            model_->entries.get().empty() ? PersonalizationPaneTexts::noTerms : PersonalizationPaneTexts::noMatches;
        auto* empty = new SymbolText("character.book.closed", text, Role::interface, environment_);
        empty->setObjectName("emptyTerms");
        terms_->addRow(empty);
        return;
    }
    for (const auto& entry : shown)
        terms_->addRow(new DictionaryRow(
            entry, model_, [this](const DictionaryEntry& e) { askToDelete(e); }, environment_));
}

void DictionaryPane::rebuildNotice() {
    auto* files = static_cast<PaneSection*>(noticeBox_);
    files->clearRows();
    if (const auto& notice = model_->notice.get()) {
        auto* text = new SymbolText("info.circle", QString::fromStdString(*notice), Role::interface, environment_);
        text->setObjectName("notice");
        files->addRow(text);
    }
}

// Runs at each change of the draft, including edits made in the sheet itself. With a draft and a
// sheet both present neither branch applies, so typing does not open a second sheet.
void DictionaryPane::presentSheet() {
    const auto& draft = model_->draft.get();
    if (draft && !sheet_) {
        sheet_ = new DictionaryDraftSheet(model_, *draft, environment_, this);
        sheet_->setWindowModality(Qt::WindowModal);
        sheet_->show();
    } else if (!draft && sheet_) {
        sheet_->hide();
        // Deletion waits for the event loop, because the draft may have been closed from one of
        // the sheet's own signals. Clearing sheet_ at once lets the next draft open a new sheet
        // and keeps the destructor from deleting this one again.
        sheet_->deleteLater();
        sheet_ = nullptr;
    }
}

void DictionaryPane::askToDelete(const DictionaryEntry& entry) {
    // Only the id is kept for the answer. The entry belongs to the caller and may be gone after a
    // reload while the question is still open.
    const Uuid id = entry.id;
    confirmation_.ask(this, QString::fromStdString(PersonalizationPaneTexts::deleteTitle(entry.term)),
                      PersonalizationPaneTexts::deleteMessage, [this, id] { model_->start(model_->remove(id)); });
}

void DictionaryPane::importFrom(const std::string& path) {
    // No sandbox here: a chosen file is read without a security-scoped grant to start and end.
    auto bytes = PersonalizationFiles::read(path);
    // A file that cannot be opened, or is not UTF-8 text, still gets a notice
    // that says what is wrong with it: left unchanged, the notice would go on
    // showing an earlier import's count as if it were this file's.
    if (!bytes) {
        model_->notice.set(std::string(PersonalizationFiles::cannotOpenNotice));
        return;
    }
    auto document = PersonalizationExportDocument::fromBytes(*bytes);
    if (!document) {
        model_->importUnreadable();
        return;
    }
    // The path decides how the text is parsed, not its content: whatever isJSONPath does not
    // accept is read as plain text.
    model_->start(model_->importDictionary(std::move(document->text), PersonalizationFiles::isJSONPath(path)));
}

bool DictionaryPane::exportTo(const std::string& path, PersonalizationFileFormat format) {
    // Both exports take the model's whole list, so a search on screen does not narrow the file.
    const PersonalizationExportDocument document{format == PersonalizationFileFormat::json ? model_->jsonExport()
                                                                                           : model_->csvExport()};
    if (PersonalizationFiles::write(path, document)) return true;
    // The file dialog here writes nothing and reports no failure, as the Mac's save panel does: the pane says it.
    model_->notice.set(std::string(PersonalizationFiles::cannotWriteNotice));
    return false;
}

} // namespace quillotte
