#include "DictationUI/Personalization/DictionaryDraftSheet.h"

#include "DictationUI/Kit/Fonts.h"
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);
    layout->addWidget(
        new TextBlock(windowTitle(), PersonalizationTypography::style(Role::readingEmphasis, environment)));

    auto field = [&](const char* name, const char* placeholder, const std::string& value, Role role) {
        auto* edit = new QLineEdit(QString::fromStdString(value));
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        edit->setAccessibleName(placeholder);
        edit->setFont(fontFor(role, environment));
        layout->addWidget(edit);
        return edit;
    };
    term_ = field("term", "Term", initialDraft.term, Role::reading);
    termProblem_ = new QWidget;
    termProblem_->setLayout(new QVBoxLayout);
    termProblem_->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(termProblem_);
    replacement_ = field("replacement", "Replace with (optional)", initialDraft.replacement, Role::reading);
    pronunciation_ =
        field("pronunciation", "Pronunciation, X-SAMPA (optional)", initialDraft.pronunciation, Role::span);
    pronunciationNote_ = new QWidget;
    pronunciationNote_->setLayout(new QVBoxLayout);
    pronunciationNote_->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pronunciationNote_);
    star_ = new QCheckBox("Star this term");
    star_->setObjectName("starThisTerm");
    star_->setChecked(initialDraft.isStarred);
    layout->addWidget(star_);
    use_ = new QCheckBox("Use it");
    use_->setObjectName("useIt");
    use_->setChecked(initialDraft.isEnabled);
    layout->addWidget(use_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancel_ = new QPushButton("Cancel");
    cancel_->setObjectName("cancel");
    cancel_->setAutoDefault(false);
    save_ = new QPushButton("Save");
    save_->setObjectName("save");
    save_->setDefault(true);
    buttons->addWidget(cancel_);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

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
        if (model_->draft.get()) model_->draft.set(std::nullopt);
    });

    subscriptions_.push_back(model_->draftProblems.subscribe([this](const auto&) { showProblems(); }));
    subscriptions_.push_back(model_->phonemes.subscribe([this](const auto&) { showProblems(); }));
    showProblems();
}

DictionaryDraftSheet::~DictionaryDraftSheet() = default;

template <class F>
void DictionaryDraftSheet::write(F&& change) {
    if (!model_->draft.get()) return;
    model_->draft.mutate([&](std::optional<DictionaryDraft>& draft) { change(*draft); });
    model_->validateDraft();
}

void DictionaryDraftSheet::showProblems() {
    auto refill = [](QWidget* box, QWidget* content) {
        for (auto* child : box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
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
    QWidget* note = nullptr;
    if (problems.pronunciation)
        note = new SymbolText("exclamationmark.triangle", QString::fromStdString(*problems.pronunciation),
                              Role::interface, environment_);
    else if (auto hint = PersonalizationPaneTexts::pronunciationHint(model_->phonemes.get(), environment_.locale))
        note = new TextBlock(QString::fromStdString(*hint),
                             PersonalizationTypography::style(Role::interface, environment_, true));
    refill(pronunciationNote_, note);
}

QString DictionaryDraftSheet::termProblemText() const {
    const auto& problem = model_->draftProblems.get().term;
    return problem ? QString::fromStdString(*problem) : QString();
}

QString DictionaryDraftSheet::pronunciationNoteText() const {
    for (auto* widget : pronunciationNote_->findChildren<QWidget*>())
        if (auto* text = dynamic_cast<TextBlock*>(widget); text && !text->isHidden()) return text->text();
    return {};
}

} // namespace quillotte
