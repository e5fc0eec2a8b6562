/*
 * Builds a snippet's row in the list and the sheet that edits one. The row holds a copy of its
 * entry and passes switch and edit presses to the model, and delete to the callback it was given.
 * The sheet takes its first values from the initial draft; after that each edit goes through write
 * into the model's open draft and is validated, and the model's subscriptions bring the result
 * back to showProblems. The sheet does not close itself on Save or Cancel: both act on the model.
 */
#include "DictationUI/Personalization/SnippetEditorSheet.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/PlainSymbolButton.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quillotte {

using PersonalizationTypography::Role;

// The handlers capture the shared model and, where they need it, a copy of the entry, so they hold
// on to nothing that belongs to the caller. onDelete must hold a callable, because it is called
// without a check.
SnippetRow::SnippetRow(SnippetEntry entry, std::shared_ptr<SnippetsPaneModel> model, std::function<void()> onDelete,
                       const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)) {
    setObjectName("snippetRow");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 2, 0, 2);
    // The trigger and the controls stand on the trigger's first baseline.
    auto* layout = new FirstBaselineRow(10);
    outer->addWidget(layout);
    auto* textColumn = new QWidget;
    textColumn->setObjectName("snippetColumn");
    auto* column = new QVBoxLayout(textColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* trigger = new TextBlock(QString::fromStdString(entry_.trigger),
                                  PersonalizationTypography::style(Role::readingEmphasis, environment));
    trigger->setObjectName("trigger");
    column->addWidget(trigger);
    TextStyle preview = PersonalizationTypography::style(Role::interface, environment, true);
    preview.lineLimit = 2;
    auto* expansion =
        new TextBlock(QString::fromStdString(PersonalizationPaneTexts::expansionPreview(entry_.expansion)), preview);
    expansion->setObjectName("expansionPreview");
    column->addWidget(expansion);
    FirstBaselineRow::Item columnItem;
    columnItem.widget = textColumn;
    // The trigger is the first widget in a column without margins, so its first line's ascent is
    // also the column's baseline. It is asked for again at each width because the text is laid out
    // for that width.
    columnItem.baseline = [trigger](int width, int) { return trigger->layoutFor(width).ascent; };
    layout->addItem(std::move(columnItem));
    layout->addSpacer(8, 0);
    TextStyle usesStyle = PersonalizationTypography::style(Role::caption, environment, true);
    usesStyle.tabularDigits = true;
    auto* uses = new TextBlock(QString::fromStdString(PersonalizationPaneTexts::uses(entry_.usageCount)), usesStyle);
    uses->setObjectName("uses");
    layout->addItem({uses, 0, 0, true, {}});
    auto* inUse = new SwitchToggle(environment, SwitchToggle::Size::mini);
    inUse->setObjectName("inUse");
    inUse->setAccessibleName("On");
    inUse->setChecked(entry_.isEnabled);
    // The switch goes on showing the stored flag: the reloaded list draws the
    // row anew with the flag the store kept.
    connect(inUse, &QAbstractButton::clicked, this, [inUse, model, e = entry_](bool on) {
        // By the time clicked arrives the button has already flipped itself. Setting it back with
        // signals blocked keeps anything listening to the switch from seeing a second change, and
        // the wanted value still reaches setEnabled through `on`.
        const QSignalBlocker quiet(inUse);
        inUse->setChecked(e.isEnabled);
        model->start(model->setEnabled(on, e));
    });
    layout->addItem(baselineItem(inUse));
    auto* edit = new PlainSymbolButton("pencil", false);
    edit->setObjectName("edit");
    edit->setAccessibleName(QString::fromStdString("Edit " + entry_.trigger));
    connect(edit, &QAbstractButton::clicked, this, [model, e = entry_] { model->edit(e); });
    layout->addItem(baselineItem(edit));
    auto* remove = new PlainSymbolButton("trash", true);
    remove->setObjectName("delete");
    remove->setAccessibleName(QString::fromStdString("Delete " + entry_.trigger));
    connect(remove, &QAbstractButton::clicked, this, [onDelete] { onDelete(); });
    layout->addItem(baselineItem(remove));
}

// The layout is made here because the sheet adds its editor through layout(). The 4 point margins
// keep the editor clear of the stroke painted along the edge.
ExpansionOutline::ExpansionOutline(const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    setObjectName("expansionOutline");
    auto* inset = new QVBoxLayout(this);
    inset->setContentsMargins(4, 4, 4, 4);
}

void ExpansionOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Painting::resolve(ColorToken::quaternaryLabel, environment_), strokeWidth));
    painter.setBrush(Qt::NoBrush);
    // A stroke lies half on each side of its path, so the path is drawn in by half the stroke
    // width. In a widget 100 points wide it runs from 0.5 to 99.5 and the 1 point stroke covers 0
    // to 100; without the inset its outer half would be clipped.
    painter.drawPath(RoundedShapes::continuous(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius));
}

SnippetEditorSheet::SnippetEditorSheet(std::shared_ptr<SnippetsPaneModel> model, SnippetDraft initialDraft,
                                       const ViewEnvironment& environment, QWidget* parent)
    : QDialog(parent), model_(std::move(model)), environment_(environment) {
    setObjectName("snippetEditorSheet");
    // A draft with an id belongs to a stored snippet; one without is new.
    setWindowTitle(initialDraft.id ? "Edit a snippet" : "Add a snippet");
    setFixedWidth(sheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(
        new TextBlock(windowTitle(), PersonalizationTypography::style(Role::readingEmphasis, environment)));
    const QFont reading =
        Fonts::systemFont(PersonalizationTypography::scaledSize(Role::reading, environment.readingScale));
    trigger_ = new QLineEdit(QString::fromStdString(initialDraft.trigger));
    trigger_->setObjectName("trigger");
    trigger_->setPlaceholderText("Trigger");
    trigger_->setAccessibleName("Trigger");
    trigger_->setFont(reading);
    layout->addWidget(trigger_);
    // Makes an empty holder for a problem line and adds it to the column at once, so the place of
    // each call among the addWidget calls decides where that problem appears.
    auto box = [layout] {
        auto* holder = new QWidget;
        holder->setLayout(new QVBoxLayout);
        holder->layout()->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(holder);
        return holder;
    };
    triggerProblem_ = box();
    layout->addWidget(
        new TextBlock("Expansion", PersonalizationTypography::style(Role::interfaceEmphasis, environment)));
    expansion_ = new QPlainTextEdit(QString::fromStdString(initialDraft.expansion));
    expansion_->setObjectName("expansion");
    expansion_->setAccessibleName("Expansion");
    expansion_->setFont(reading);
    // Tab moves on to the next control instead of typing a tab character into the expansion.
    expansion_->setTabChangesFocus(true);
    expansion_->setFrameShape(QFrame::NoFrame);
    auto* outline = new ExpansionOutline(environment);
    outline->setMinimumHeight(minimumEditorHeight);
    outline->layout()->addWidget(expansion_);
    layout->addWidget(outline);
    TextStyle countStyle = PersonalizationTypography::style(Role::caption, environment, true);
    countStyle.tabularDigits = true;
    count_ = new TextBlock(QString(), countStyle);
    count_->setObjectName("count");
    layout->addWidget(count_);
    expansionProblem_ = box();
    use_ = new QCheckBox("Use it");
    use_->setObjectName("useIt");
    use_->setChecked(initialDraft.isEnabled);
    layout->addWidget(use_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("cancel");
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one takes
    // over the Return key. Turning that off here leaves Return with Save.
    cancel->setAutoDefault(false);
    save_ = new QPushButton("Save");
    save_->setObjectName("save");
    save_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    layout->addLayout(buttons);

    // textEdited reports only what the user types, so setting the field from code would not write
    // to the draft.
    connect(trigger_, &QLineEdit::textEdited, this,
            [this](const QString& t) { write([&](auto& d) { d.trigger = t.toStdString(); }); });
    // QPlainTextEdit has no signal for user edits alone: textChanged also follows changes made by
    // code or to formatting. Comparing with the draft first avoids a mutation and a validation
    // when the text is the same.
    connect(expansion_, &QPlainTextEdit::textChanged, this, [this] {
        const std::string text = expansion_->toPlainText().toStdString();
        if (model_->draft.get() && model_->draft.get()->expansion != text) write([&](auto& d) { d.expansion = text; });
    });
    connect(use_, &QCheckBox::toggled, this, [this](bool on) { write([&](auto& d) { d.isEnabled = on; }); });
    connect(cancel, &QPushButton::clicked, this, [this] { model_->cancelDraft(); });
    connect(save_, &QPushButton::clicked, this, [this] { model_->start(model_->saveDraft()); });
    // Covers Escape and closing the window, which do not pass through the Cancel button. The check
    // keeps the draft from being set a second time when it is already gone.
    connect(this, &QDialog::rejected, this, [this] {
        if (model_->draft.get()) model_->draft.set(std::nullopt);
    });
    // Both callbacks capture this. The vector is the last member declared, so it is destroyed
    // before the other members the callbacks use.
    subscriptions_.push_back(model_->draftProblems.subscribe([this](const auto&) { showProblems(); }));
    subscriptions_.push_back(model_->draft.subscribe([this](const auto&) { showProblems(); }));
    // Fills the count line, which was created empty, and sets the first height of the sheet.
    showProblems();
}

SnippetEditorSheet::~SnippetEditorSheet() = default;

// Applies one field's change to the open draft, then validates, so that the problems are judged on
// the new value. Without an open draft the edit is dropped; the check must come first because the
// change dereferences the optional.
template <class F>
void SnippetEditorSheet::write(F&& change) {
    if (!model_->draft.get()) return;
    model_->draft.mutate([&](std::optional<SnippetDraft>& draft) { change(*draft); });
    model_->validateDraft();
}

// Redraws the count and both problem lines from the model, then fits the height. It runs on every
// change of the draft or its problems, hence on each keystroke, and must also cope with a draft
// that has just been closed, which it counts as empty text.
void SnippetEditorSheet::showProblems() {
    const auto& draft = model_->draft.get();
    count_->setText(QString::fromStdString(
        PersonalizationPaneTexts::expansionCount(draft ? draft->expansion : std::string(), environment_.locale)));
    auto refill = [this](QWidget* holder, const std::optional<std::string>& problem) {
        // The old line is hidden at once because deleteLater leaves it in place until the event
        // loop runs again, and a layout gives no room to a hidden widget. Otherwise the old and
        // the new problem would both be measured below. Only direct children are taken, as their
        // own children go with them.
        for (auto* child : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            child->hide();
            child->deleteLater();
        }
        if (problem)
            holder->layout()->addWidget(new SymbolText("exclamationmark.triangle", QString::fromStdString(*problem),
                                                       Role::interface, environment_));
    };
    refill(triggerProblem_, model_->draftProblems.get().trigger);
    refill(expansionProblem_, model_->draftProblems.get().expansion);
    // A problem line takes its place, and its 14 points, only while shown;
    // the sheet's height follows.
    triggerProblem_->setVisible(model_->draftProblems.get().trigger.has_value());
    expansionProblem_->setVisible(model_->draftProblems.get().expansion.has_value());
    // Layouts cache their size hints. The holders are refreshed before the sheet's own layout, so
    // that the height asked for last counts the lines just added or removed.
    for (QWidget* changed : {triggerProblem_, expansionProblem_}) {
        changed->layout()->invalidate();
        changed->layout()->activate();
    }
    layout()->invalidate();
    layout()->activate();
    // The height is asked for at the fixed width of 480 because wrapped text needs more lines the
    // narrower it is.
    resize(sheetWidth, layout()->totalHeightForWidth(sheetWidth));
}

} // namespace quillotte
