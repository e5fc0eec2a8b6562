/*
 * Builds the term form and keeps it tied to the pane model's open draft. The fields take their
 * first values from the draft passed in; after that, edits go one way, from a field through
 * write() into the model's draft, which is then validated. Problems come back through
 * subscriptions to showProblems(), which refills the note rows and fits the sheet's height. Saving
 * and cancelling are handed to the model, and no handler here closes the dialog itself.
 */
#include "DictationUI/Personalization/DictionaryDraftSheet.h"

#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillotte {

using PersonalizationTypography::Role;

namespace {
QFont fontFor(Role role, const ViewEnvironment& environment) {
    const double size = PersonalizationTypography::scaledSize(role, environment.readingScale);
    return PersonalizationTypography::isMonospaced(role) ? Fonts::monospacedFont(size) : Fonts::systemFont(size);
}
} // namespace

DictionaryDraftSheet::DictionaryDraftSheet(std::shared_ptr<DictionaryPaneModel> model, DictionaryDraft initialDraft,
                                           const ViewEnvironment& environment, QWidget* parent)
    : QDialog(parent), model_(std::move(model)), environment_(environment) {
    setObjectName("dictionaryDraftSheet");
    const bool isNew = !initialDraft.id;
    setWindowTitle(isNew ? "Add a term" : "Edit a term");
    // 14 points between the title, the form and the buttons, 20 in from
    // every edge, 460 wide; the height follows the content.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(sheetMargin, sheetMargin, sheetMargin, sheetMargin);
    layout->setSpacing(sheetSpacing);
    setFixedWidth(sheetWidth);
    // Widgets here are made without a parent; the widget whose layout takes them in becomes their
    // owner.
    auto* title = new TextBlock(windowTitle(), PersonalizationTypography::style(Role::readingEmphasis, environment));
    title->setObjectName("sheetTitle");
    layout->addWidget(title);

    // The grouped form: one rounded panel, a row per field, switch and note.
    form_ = new EditorialRows;
    form_->setObjectName("termForm");
    form_->setEnvironment(environment);
    layout->addWidget(form_);
    // Returns the outer box, insets included, so that a caller can hide the whole row and not just
    // its content. The vertical inset is halved at top and bottom, so two neighbouring rows
    // together add one full inset between their contents.
    auto row = [&](QWidget* content) {
        auto* box = new QWidget;
        auto* inset = new QVBoxLayout(box);
        inset->setContentsMargins(EditorialRowInsets::horizontal, EditorialRowInsets::vertical / 2,
                                  EditorialRowInsets::horizontal, EditorialRowInsets::vertical / 2);
        inset->addWidget(content);
        form_->addRow(box);
        return box;
    };
    // A form's text field: its title at the leading edge, where it stays
    // once the field holds text, and the field beside it.
    auto field = [&](const char* name, const char* title, const std::string& value, Role role) {
        // Called with "term", this names the edit "term" and its label "termTitle". Only the edit
        // stretches, so it takes the width the label leaves.
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        auto* label = new TextBlock(title, PersonalizationTypography::style(role, environment));
        label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Title"));
        line->addWidget(label, 0, Qt::AlignVCenter);
        auto* edit = new QLineEdit(QString::fromStdString(value));
        edit->setObjectName(name);
        edit->setAccessibleName(title);
        edit->setFont(fontFor(role, environment));
        line->addWidget(edit, 1, Qt::AlignVCenter);
        row(box);
        return edit;
    };
    // An empty holder whose content showProblems() puts in and replaces. Its margins are zero
    // because row() adds the insets.
    auto noteBox = [&] {
        auto* box = new QWidget;
        box->setLayout(new QVBoxLayout);
        box->layout()->setContentsMargins(0, 0, 0, 0);
        return box;
    };
    term_ = field("term", "Term", initialDraft.term, Role::reading);
    termProblem_ = noteBox();
    termProblemRow_ = row(termProblem_);
    replacement_ = field("replacement", "Replace with (optional)", initialDraft.replacement, Role::reading);
    pronunciation_ =
        field("pronunciation", "Pronunciation, X-SAMPA (optional)", initialDraft.pronunciation, Role::span);
    pronunciationNote_ = noteBox();
    pronunciationNoteRow_ = row(pronunciationNote_);
    // A form's switch: its title, and the switch at the trailing edge.
    auto switchRow = [&](const char* name, const char* title, bool on) {
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new TextBlock(title, PersonalizationTypography::style(Role::interface, environment)), 1,
                        Qt::AlignVCenter);
        auto* toggle = new SwitchToggle(environment);
        toggle->setObjectName(name);
        toggle->setAccessibleName(title);
        toggle->setChecked(on);
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        row(box);
        return toggle;
    };
    star_ = switchRow("starThisTerm", "Star this term", initialDraft.isStarred);
    use_ = switchRow("useIt", "Use it", initialDraft.isEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton("Cancel");
    cancel_->setObjectName("cancel");
    // A push button in a QDialog is auto-default, so without this a focused Cancel would take the
    // Enter key from Save.
    cancel_->setAutoDefault(false);
    save_ = new QPushButton("Save");
    save_->setObjectName("save");
    save_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    // These are connected after the first values are set, so building the sheet writes nothing to
    // the draft. textEdited also reports only what the user types, not setText() calls.
    connect(term_, &QLineEdit::textEdited, this,
            [this](const QString& t) { write([&](auto& d) { d.term = t.toStdString(); }); });
    connect(replacement_, &QLineEdit::textEdited, this,
            [this](const QString& t) { write([&](auto& d) { d.replacement = t.toStdString(); }); });
    connect(pronunciation_, &QLineEdit::textEdited, this,
            [this](const QString& t) { write([&](auto& d) { d.pronunciation = t.toStdString(); }); });
    connect(star_, &QCheckBox::toggled, this, [this](bool on) { write([&](auto& d) { d.isStarred = on; }); });
    connect(use_, &QCheckBox::toggled, this, [this](bool on) { write([&](auto& d) { d.isEnabled = on; }); });
    connect(cancel_, &QPushButton::clicked, this, [this] { model_->cancelDraft(); });
    connect(save_, &QPushButton::clicked, this, [this] { model_->start(model_->saveDraft()); });
    // Escape or the window's close button: the draft closes, nothing is saved.
    connect(this, &QDialog::rejected, this, [this] {
        // An already empty draft is left alone, so a reject that comes after the draft has ended
        // does not set it a second time.
        if (model_->draft.get()) model_->draft.set(std::nullopt);
    });

    // Both observers ignore the value they are given and read the model again, because one pass
    // needs the problems and the symbols together. The direct call below gives the rows their
    // first state and the sheet its first height.
    subscriptions_.push_back(model_->draftProblems.subscribe([this](const auto&) { showProblems(); }));
    subscriptions_.push_back(model_->phonemes.subscribe([this](const auto&) { showProblems(); }));
    showProblems();
}

DictionaryDraftSheet::~DictionaryDraftSheet() = default;

// Applies one field's change to the model's draft and then validates, in that order, so that the
// check sees the new value. The early return is needed because change(*draft) requires a draft,
// and a field can still send a signal once the draft is gone.
template <class F>
void DictionaryDraftSheet::write(F&& change) {
    if (!model_->draft.get()) return;
    model_->draft.mutate([&](std::optional<DictionaryDraft>& draft) { change(*draft); });
    model_->validateDraft();
}

void DictionaryDraftSheet::showProblems() {
    auto refill = [](QWidget* box, QWidget* content) {
        for (auto* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Deletion waits for the event loop, so old content is hidden first; a layout gives
            // hidden widgets no room, and the old note does not take space beside the new one.
            child->hide();
            child->deleteLater();
        }
        if (content) box->layout()->addWidget(content);
    };
    const auto& problems = model_->draftProblems.get();
    refill(termProblem_, problems.term
                             ? new SymbolText("exclamationmark.triangle", QString::fromStdString(*problems.term),
                                              Role::interface, environment_)
                             : nullptr);
    // A pronunciation problem takes the place of the hint. The hint is optional too, so note can
    // stay null, which empties and hides the row.
    QWidget* note = nullptr;
    if (problems.pronunciation)
        note = new SymbolText("exclamationmark.triangle", QString::fromStdString(*problems.pronunciation),
                              Role::interface, environment_);
    else if (auto hint = PersonalizationPaneTexts::pronunciationHint(model_->phonemes.get(), environment_.locale))
        note = new TextBlock(QString::fromStdString(*hint),
                             PersonalizationTypography::style(Role::interface, environment_, true));
    refill(pronunciationNote_, note);
    // A note's row is in the form only while it has something to say.
    termProblemRow_->setVisible(problems.term.has_value());
    pronunciationNoteRow_->setVisible(note != nullptr);
    // The height follows the content: a note that comes or goes resizes the sheet.
    for (QWidget* changed : {termProblemRow_, pronunciationNoteRow_, static_cast<QWidget*>(form_)}) {
        // Inner layouts go first: the form's height rests on its rows and the sheet's on the form,
        // so the reverse order could add up old sizes.
        changed->layout()->invalidate();
        changed->layout()->activate();
    }
    layout()->invalidate();
    layout()->activate();
    resize(sheetWidth, layout()->totalHeightForWidth(sheetWidth));
}

QString DictionaryDraftSheet::termProblemText() const {
    const auto& problem = model_->draftProblems.get().term;
    return problem ? QString::fromStdString(*problem) : QString();
}

QString DictionaryDraftSheet::pronunciationNoteText() const {
    // Reads the widgets rather than draftProblems, since the hint is not kept there. isHidden()
    // tests a widget's own state, so the text can be read even before the sheet is on screen.
    for (auto* widget : pronunciationNote_->findChildren<QWidget*>())
        if (auto* text = dynamic_cast<TextBlock*>(widget); text && !text->isHidden()) return text->text();
    return {};
}

} // namespace quillotte
