/*
 * Lays out the editor for one kind and ties its controls to a CustomKindEditorModel, which holds
 * the edits and judges them. A change to the name or the rules goes into the model first, and
 * refresh then sets the problem line and the Save button from the model's answers. The Save button
 * and Ctrl+Return both end in saveAndClose, which passes the finished draft to the callback and
 * accepts the dialog. Cancelling closes it without calling back, so the edits are dropped with the
 * sheet.
 */
#include "DictationUI/Kinds/CustomKindEditorSheet.h"

#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace quillotte {

namespace {
// A text 16 points in from the leading edge, as the eyebrow above it.
QWidget* leadingInset(QWidget* text) {
    auto* padded = new QWidget;
    auto* layout = new QVBoxLayout(padded);
    layout->setContentsMargins(16, 0, 0, 0);
    // Makes the wrapper the text's parent, which refresh relies on when it hides the problem line.
    layout->addWidget(text);
    return padded;
}
} // namespace

CustomKindEditorSheet::CustomKindEditorSheet(CustomKindDraft draft, std::function<void(CustomKindDraft)> onSave,
                                             QWidget* parent)
    : QDialog(parent), model_(std::move(draft)), onSave_(std::move(onSave)) {
    setWindowTitle(QString::fromStdString(model_.title()));
    setFixedWidth(480);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(24, 24, 24, 24);
    stack->setSpacing(24);

    // Styled with a default environment for now; setEnvironment applies the real one later.
    title_ = new TextBlock(QString::fromStdString(model_.title()), EditorialStyles::pageTitle(ViewEnvironment{}));
    markHeading(*title_);
    stack->addWidget(title_);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(8);
    name_ = new QLineEdit(QString::fromStdString(model_.draft().name));
    name_->setPlaceholderText(QStringLiteral("Recipes"));
    name_->setFixedWidth(220);
    name_->setAccessibleName(QStringLiteral("Name"));
    fields->addWidget(new EditorialRow(QStringLiteral("Name"), std::nullopt, name_));
    mark_ = new QComboBox;
    mark_->setFixedWidth(220);
    mark_->setAccessibleName(QStringLiteral("Mark"));
    const auto options = CustomKindEditorModel::markOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
        mark_->addItem(QString::fromStdString(options[i].second));
        // The position in markOptions is also the position in the list, so the draft's category is
        // found by comparing. A draft without a category matches the first entry.
        if (options[i].first == model_.draft().markCategory) mark_->setCurrentIndex(static_cast<int>(i));
    }
    fields->addWidget(new EditorialRow(QStringLiteral("Mark"),
                                       QStringLiteral("One of the seven, or the name's first letter."), mark_));
    stack->addLayout(fields);

    auto* block = new QVBoxLayout;
    block->setSpacing(8);
    block->addWidget(new SettingsGroupLabel(QStringLiteral("Rules"), 16));
    rules_ = new QPlainTextEdit(QString::fromStdString(model_.ruleText()));
    rules_->setMinimumHeight(120);
    rules_->setFont(Fonts::systemFont(13));
    rules_->setAccessibleName(QStringLiteral("Rules"));
    // The box's own faint rounded fill shows through: no frame, no base of its own.
    rules_->setFrameShape(QFrame::NoFrame);
    QPalette clear = rules_->palette();
    // Both steps are needed for the fill behind to show: the palette gives the text area a
    // transparent base, and the viewport is told not to paint a background of its own.
    clear.setColor(QPalette::Base, Qt::transparent);
    rules_->setPalette(clear);
    rules_->viewport()->setAutoFillBackground(false);
    auto* padded = new QWidget;
    auto* inset = new QVBoxLayout(padded);
    inset->setContentsMargins(8, 8, 8, 8);
    inset->addWidget(rules_);
    auto* box = new EditorialRows;
    box->setObjectName(QStringLiteral("rulesBox"));
    box->addRow(padded);
    block->addWidget(box);
    problem_ = new TextBlock(QString(), settingsExplanation(ViewEnvironment{}));
    problem_->setColor(Painting::resolve(ColorToken::systemRed, environment_));
    block->addWidget(leadingInset(problem_));
    note_ = new TextBlock(
        QStringLiteral("One rule to a line, in your own words. They are added to the clean-up for this kind."),
        settingsExplanation(ViewEnvironment{}));
    block->addWidget(leadingInset(note_));
    stack->addLayout(block);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    save_ = new QPushButton(QStringLiteral("Save"));
    // Neither button is the default: a plain Return in the name field must
    // not close the sheet (Save is Ctrl+Return, Cancel is Escape).
    for (QPushButton* button : {cancel, save_}) {
        // Push buttons inside a QDialog are auto-default unless told otherwise, so clearing the
        // default alone would still let Return press one of them.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    stack->addLayout(buttons);

    // Connected after the fields were filled, so filling them does not run these handlers; the
    // refresh at the end sets the first state instead.
    QObject::connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_.setName(text.toStdString());
        refresh();
    });
    QObject::connect(mark_, &QComboBox::currentIndexChanged, this, [this](int index) {
        const auto all = CustomKindEditorModel::markOptions();
        // A combo box reports -1 when nothing is selected, hence the lower bound. No refresh
        // follows, because canSave looks only at the name and the rules.
        if (index >= 0 && index < static_cast<int>(all.size())) model_.setMarkCategory(all[index].first);
    });
    QObject::connect(rules_, &QPlainTextEdit::textChanged, this, [this] {
        // This signal carries no text, so the whole box is read again on each change.
        model_.setRuleText(rules_->toPlainText().toStdString());
        refresh();
    });
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(save_, &QPushButton::clicked, this, [this] { saveAndClose(); });
    // Command-Return: Command is Ctrl on this desktop.
    auto* saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    QObject::connect(saveShortcut, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the sheet and fires whatever state the button is in, so the
        // state is checked here.
        if (save_->isEnabled()) saveAndClose();
    });
    // Gives a blank draft its proper start: no problem line, and Save disabled until there is a
    // name.
    refresh();
}

void CustomKindEditorSheet::refresh() {
    const auto message = model_.ruleMessage();
    problem_->setText(message ? QString::fromStdString(*message) : QString());
    // Hides the inset wrapper made by leadingInset, not just the text, so that the row takes no
    // room. The text must keep that wrapper as its parent: placed straight into the sheet's
    // layout, this line would hide the sheet itself.
    problem_->parentWidget()->setVisible(message.has_value());
    save_->setEnabled(model_.canSave());
}

void CustomKindEditorSheet::saveAndClose() {
    // Checks the model itself and does not rely on the button's state, so a draft that cannot be
    // saved never reaches the callback.
    if (!model_.canSave()) return;
    // Called before accept(), so the draft has been handed over by the time the dialog reports
    // that it was accepted.
    if (onSave_) onSave_(model_.finished());
    accept();
}

void CustomKindEditorSheet::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    title_->setStyle(EditorialStyles::pageTitle(environment));
    problem_->setStyle(settingsExplanation(environment));
    // The red is resolved from the environment, so it has to be worked out again whenever that
    // changes.
    problem_->setColor(Painting::resolve(ColorToken::systemRed, environment));
    note_->setStyle(settingsExplanation(environment));
}

} // namespace quillotte
