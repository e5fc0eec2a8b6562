/*
 * Builds one line of the dictionary list from a single entry, and makes its widgets once, in the
 * constructor. The row subscribes to nothing, so a later change of the entry shows only in a row
 * built anew from it. Clicks leave through lambdas that carry their own copy of the entry: the
 * star and the switch start model operations, edit calls the model directly, and delete goes to
 * the callback. The parts line up on the term's baseline, which the text column works out itself.
 */
#include "DictationUI/Personalization/DictionaryRow.h"

#include "DictationUI/Kit/PlainSymbolButton.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace quillotte {

using PersonalizationTypography::Role;

// The parameter `entry` is moved into the member first, so the body must read `entry_`; the
// parameter is left in a moved-from state.
DictionaryRow::DictionaryRow(DictionaryEntry entry, std::shared_ptr<DictionaryPaneModel> model,
                             std::function<void(const DictionaryEntry&)> onDelete, const ViewEnvironment& environment,
                             QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)) {
    setObjectName("dictionaryRow");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 2, 0, 2);
    // The star, the term and the controls stand on the term's baseline.
    auto* line = new FirstBaselineRow(10);
    outer->addWidget(line);

    // The star, edit and delete are plain buttons: the symbol alone, no chrome.
    auto* star = new PlainSymbolButton(entry_.isStarred ? "star.fill" : "star", false);
    star->setEnvironment(environment);
    star_ = star;
    star_->setObjectName("star");
    // The button shows a symbol without text, so the state is spoken through its name.
    star_->setAccessibleName(entry_.isStarred ? "Starred" : "Not starred");
    // The lambda holds the model by shared pointer, so the model lives at least as long as this
    // connection. toggleStar gets the entry as it was when the row was built.
    connect(star_, &QAbstractButton::clicked, this, [model, e = entry_] { model->start(model->toggleStar(e)); });
    line->addItem(baselineItem(star_));

    auto* textColumn = new QWidget;
    textColumn->setObjectName("termColumn");
    auto* column = new QVBoxLayout(textColumn);
    // The baseline function below measures from the top of this widget, so a top margin added here
    // would have to be added there as well.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    auto* term = new TextBlock(QString::fromStdString(entry_.term),
                               PersonalizationTypography::style(Role::readingEmphasis, environment));
    term->setObjectName("term");
    // A short term stays on one line; the replacement wraps first.
    term->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Lists the widgets of the first line for the baseline function. A part added to `first` but
    // not to this list would not count towards the line's height, and the baseline could come out
    // too high.
    std::vector<QWidget*> firstLine{term};
    first->addWidget(term, 0, Qt::AlignVCenter);
    if (!entry_.replacement.empty()) {
        // The arrow in the caption size and quiet ink, the replacement as reading text.
        auto* arrow = quietSymbol("arrow.right", Role::caption, environment);
        arrow->setObjectName("replacedBy");
        first->addWidget(arrow, 0, Qt::AlignVCenter);
        auto* replacement = new TextBlock(QString::fromStdString(entry_.replacement),
                                          PersonalizationTypography::style(Role::reading, environment));
        replacement->setObjectName("replacement");
        first->addWidget(replacement, 0, Qt::AlignVCenter);
        firstLine.insert(firstLine.end(), {arrow, replacement});
    }
    if (entry_.isLearned) {
        auto* learned = new SymbolText("sparkles", "Learned", Role::caption, environment);
        first->addWidget(learned, 0, Qt::AlignVCenter);
        firstLine.push_back(learned);
    }
    first->addStretch(1);
    column->addLayout(first);
    if (!entry_.pronunciation.empty())
        column->addWidget(new TextBlock(QString::fromStdString("Said like: " + entry_.pronunciation),
                                        PersonalizationTypography::style(Role::span, environment)));
    // The column stands on the term's baseline, the term centred in the
    // first line as tall as its tallest part.
    FirstBaselineRow::Item columnItem;
    columnItem.widget = textColumn;
    // Gives the distance from the column's top to the term's baseline. With a term 20 high, an
    // ascent of 15 and a tallest part of 26, the term is centred 3 down, so the baseline is at 3 +
    // 15 = 18. The two arguments are ignored because the result rests on the parts' size hints
    // alone.
    columnItem.baseline = [term, firstLine](int, int) {
        int lineHeight = 0;
        for (const QWidget* part : firstLine) {
            const int w = part->sizeHint().width();
            lineHeight =
                std::max(lineHeight, part->hasHeightForWidth() ? part->heightForWidth(w) : part->sizeHint().height());
        }
        const int termHeight = term->heightForWidth(term->sizeHint().width());
        return (lineHeight - termHeight) / 2 + term->layoutFor(term->sizeHint().width()).ascent;
    };
    line->addItem(std::move(columnItem));
    line->addSpacer(8, 0);

    TextStyle usesStyle = PersonalizationTypography::style(Role::caption, environment, true);
    // Digits of equal width keep counts with the same number of digits equally wide from row to
    // row.
    usesStyle.tabularDigits = true;
    auto* uses = new TextBlock(QString::fromStdString(PersonalizationPaneTexts::uses(entry_.usageCount)), usesStyle);
    uses->setObjectName("uses");
    line->addItem({uses, 0, 0, true, {}});

    inUse_ = new SwitchToggle(environment, SwitchToggle::Size::mini);
    inUse_->setObjectName("inUse");
    inUse_->setAccessibleName("On");
    // Set before the signal is connected: otherwise building the row of an enabled entry would
    // emit toggled and start a write to the model.
    inUse_->setChecked(entry_.isEnabled);
    connect(inUse_, &QCheckBox::toggled, this,
            [model, e = entry_](bool on) { model->start(model->setEnabled(e, on)); });
    line->addItem(baselineItem(inUse_));

    auto* edit = new PlainSymbolButton("pencil", false);
    edit->setEnvironment(environment);
    edit_ = edit;
    edit_->setObjectName("edit");
    edit_->setAccessibleName(QString::fromStdString("Edit " + entry_.term));
    // beginEditing is a plain call and not a task, so it does not go through start().
    connect(edit_, &QAbstractButton::clicked, this, [model, e = entry_] { model->beginEditing(e); });
    line->addItem(baselineItem(edit_));

    auto* remove = new PlainSymbolButton("trash", true);
    remove->setEnvironment(environment);
    delete_ = remove;
    delete_->setObjectName("delete");
    delete_->setAccessibleName(QString::fromStdString("Delete " + entry_.term));
    // `onDelete` must hold a function, since calling an empty std::function throws.
    connect(delete_, &QAbstractButton::clicked, this, [onDelete, e = entry_] { onDelete(e); });
    line->addItem(baselineItem(delete_));
}

} // namespace quillotte
