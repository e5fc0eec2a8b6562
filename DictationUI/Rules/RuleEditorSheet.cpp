/*
 * Holds one rule's text while it is typed and passes it to the model on Save. A change of the text
 * goes through refresh(), which asks the model for a problem, shows that or the help text, and
 * decides whether Save is enabled. Saving runs as a detached task on `main_`, which may outlast
 * the sheet, so the task holds the model itself and the sheet only through a QPointer. The width
 * is fixed, and the height is worked out again when the field's line count, the explanation or the
 * environment changes.
 */
#include "DictationUI/Rules/RuleEditorSheet.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Rules/RulesStrings.h"
#include "DictationUI/Settings/SettingsEditorial.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace quillotte {

namespace {

QString q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The parameters are taken by value, so the coroutine keeps its own model, request and text across
// the await, even if the sheet is closed meanwhile. `saving` points into the sheet and may be
// touched only once the QPointer shows that the sheet still exists. After a refusal the flag is
// cleared and the sheet stays open with its text, ready for another try.
Task<void> savingRule(std::shared_ptr<RulesModel> model, RuleEditorRequest request, std::string text,
                      QPointer<RuleEditorSheet> sheet, bool* saving) {
    std::optional<Uuid> replacing;
    if (request.entry) replacing = request.entry->id;
    bool stored = co_await model->addRule(std::move(text), request.subject, replacing);
    if (!sheet) co_return;
    *saving = false;
    if (stored) sheet->accept();
}

} // namespace

RuleEditorSheet::RuleEditorSheet(std::shared_ptr<RulesModel> model, RuleEditorRequest request, Executor& main,
                                 QWidget* parent)
    : QDialog(parent), model_(std::move(model)), request_(std::move(request)), main_(main) {
    setFixedWidth(420);
    setWindowTitle(q(request_.entry ? RulesStrings::yourRule : RulesStrings::newRule));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(16);
    title_ = new TextBlock(windowTitle(), EditorialStyles::sectionTitle(ViewEnvironment{}));
    stack->addWidget(title_);

    auto* fieldStack = new QVBoxLayout;
    fieldStack->setSpacing(4);
    field_ = new QPlainTextEdit;
    field_->setPlaceholderText(q(RulesStrings::placeholder));
    field_->setAccessibleName(q(RulesStrings::theRule));
    field_->setFont(Fonts::systemFont(13));
    field_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    field_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Filled before the signals are connected, so an existing rule's text triggers neither
    // refresh() nor fitField(); both are called by hand at the end, when the explanation and Save
    // button they use exist.
    if (request_.entry) field_->setPlainText(QString::fromStdString(request_.entry->text));
    fieldStack->addWidget(field_);
    explanation_ = new TextBlock(q(RulesStrings::ruleHelp), settingsExplanation(ViewEnvironment{}));
    fieldStack->addWidget(explanation_);
    stack->addLayout(fieldStack);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(q(RulesStrings::cancel));
    save_ = new QPushButton(q(RulesStrings::save));
    save_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(save_);
    stack->addLayout(buttons);

    field_->installEventFilter(this);
    QObject::connect(field_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    // Grows downwards as the text wraps, from one line to three, then scrolls.
    QObject::connect(field_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                     [this] { fitField(); });
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(save_, &QPushButton::clicked, this, [this] { save(); });
    field_->setFocus();
    fitField();
    refresh();
}

void RuleEditorSheet::fitField() {
    // A plain text layout measures its document in lines.
    const int lines = static_cast<int>(std::ceil(field_->document()->documentLayout()->documentSize().height()));
    // Text that takes five lines gives 3 here and turns the scroll bar on below, while an empty
    // field still keeps one line.
    fieldLines_ = std::clamp(lines, 1, 3);
    const QMargins frame = field_->contentsMargins();
    const double margin = field_->document()->documentMargin();
    // Lines plus the document margin above and below plus the widget's own margins: two lines at a
    // spacing of 16 with a document margin of 4 and no frame make 2 * 16 + 8 = 40. The margin is
    // rounded up so that the last line is not clipped.
    const int height = fieldLines_ * field_->fontMetrics().lineSpacing() + static_cast<int>(std::ceil(2 * margin)) +
                       frame.top() + frame.bottom();
    field_->setFixedHeight(height);
    field_->setVerticalScrollBarPolicy(lines > 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    fitHeight();
}

void RuleEditorSheet::fitHeight() {
    // A window's layout gives it a minimum size but not the height its
    // wrapped help text needs at the fixed width: without this the buttons
    // stand over the help's second line.
    // The nested layouts keep their measures of the field until told.
    const std::function<void(QLayout*)> invalidate = [&](QLayout* layout) {
        // itemAt(i)->layout() is null for widgets and stretches, so only nested layouts are
        // entered. They are invalidated before the layout that holds them, and the total below is
        // then measured from fresh values.
        for (int i = 0; i < layout->count(); ++i)
            if (QLayout* nested = layout->itemAt(i)->layout()) invalidate(nested);
        layout->invalidate();
    };
    invalidate(layout());
    setFixedHeight(layout()->totalHeightForWidth(width()));
}

// Passing the edited entry's id as `replacing` leaves that entry out of the comparison, so a rule
// opened and left unchanged is not measured against itself.
std::optional<CleanupRuleBook::RuleProblem> RuleEditorSheet::problem() const {
    const std::string text = field_->toPlainText().toStdString();
    if (text.empty()) return std::nullopt;
    std::optional<Uuid> replacing;
    if (request_.entry) replacing = request_.entry->id;
    return model_->validate(text, request_.subject, replacing);
}

void RuleEditorSheet::refresh() {
    const auto current = problem();
    explanation_->setText(current ? QString::fromStdString(RulesModel::message(*current)) : q(RulesStrings::ruleHelp));
    explanation_->setColor(current ? Painting::resolve(ColorToken::accent, environment_)
                                   : Painting::primary(environment_, 0.62));
    // Trimmed separately because problem() reports nothing for an empty text: an empty field shows
    // the plain help text, yet Save must stay off. The same test keeps it off for a text of
    // spaces, whatever the model says of it.
    const std::string trimmed = trimmingWhiteSpaceAndNewlines(field_->toPlainText().toStdString());
    save_->setEnabled(!current && !trimmed.empty());
    // The problem message and the help text can wrap to different numbers of lines, so the sheet
    // is measured again after each change.
    fitHeight();
}

void RuleEditorSheet::save() {
    // Return in the field comes here without going through the button, so the button's state is
    // checked too. `saving_` stays set until the task has its answer, so a second Return or click
    // in between does not store the rule twice.
    if (saving_ || !save_->isEnabled()) return;
    saving_ = true;
    spawnDetached(main_, savingRule(model_, request_, field_->toPlainText().toStdString(), QPointer(this), &saving_));
}

bool RuleEditorSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            // The key press is consumed even when save() declines, so Return never adds a line
            // break to the rule. With Shift or another modifier held, the key goes on to the
            // field.
            save();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// refresh() comes last because it picks the explanation's colour from the new environment, after
// setStyle() has put the general style in place.
void RuleEditorSheet::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    title_->setStyle(EditorialStyles::sectionTitle(environment));
    explanation_->setStyle(settingsExplanation(environment));
    refresh();
}

} // namespace quillotte
