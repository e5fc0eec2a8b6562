#include "DictationUI/Personalization/DictionaryRow.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationPaneTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillotte {

using PersonalizationTypography::Role;

DictionaryRow::DictionaryRow(DictionaryEntry entry, std::shared_ptr<DictionaryPaneModel> model,
                             std::function<void(const DictionaryEntry&)> onDelete, const ViewEnvironment& environment,
                             QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)) {
    setObjectName("dictionaryRow");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);

    star_ = new QuietButton(QString(), false, entry_.isStarred ? "star.fill" : "star");
    star_->setObjectName("star");
    star_->setAccessibleName(entry_.isStarred ? "Starred" : "Not starred");
    connect(star_, &QAbstractButton::clicked, this, [model, e = entry_] { model->start(model->toggleStar(e)); });
    layout->addWidget(star_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    auto* term = new TextBlock(QString::fromStdString(entry_.term),
                               PersonalizationTypography::style(Role::readingEmphasis, environment));
    term->setObjectName("term");
    // A short term stays on one line; the replacement wraps first.
    term->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    first->addWidget(term);
    if (!entry_.replacement.empty()) {
        // The arrow in the caption size and quiet ink, the replacement as reading text.
        auto* arrow = new QuietSymbol("arrow.right", Role::caption, environment);
        arrow->setObjectName("replacedBy");
        first->addWidget(arrow, 0, Qt::AlignVCenter);
        auto* replacement = new TextBlock(QString::fromStdString(entry_.replacement),
                                          PersonalizationTypography::style(Role::reading, environment));
        replacement->setObjectName("replacement");
        first->addWidget(replacement);
    }
    if (entry_.isLearned) first->addWidget(new SymbolText("sparkles", "Learned", Role::caption, environment));
    first->addStretch(1);
    column->addLayout(first);
    if (!entry_.pronunciation.empty())
        column->addWidget(new TextBlock(QString::fromStdString("Said like: " + entry_.pronunciation),
                                        PersonalizationTypography::style(Role::span, environment)));
    layout->addLayout(column, 1);

    TextStyle usesStyle = PersonalizationTypography::style(Role::caption, environment, true);
    usesStyle.tabularDigits = true;
    auto* uses = new TextBlock(QString::fromStdString(PersonalizationPaneTexts::uses(entry_.usageCount)), usesStyle);
    uses->setObjectName("uses");
    layout->addWidget(uses, 0, Qt::AlignVCenter);

    inUse_ = new QCheckBox;
    inUse_->setObjectName("inUse");
    inUse_->setAccessibleName("On");
    inUse_->setChecked(entry_.isEnabled);
    connect(inUse_, &QCheckBox::toggled, this,
            [model, e = entry_](bool on) { model->start(model->setEnabled(e, on)); });
    layout->addWidget(inUse_, 0, Qt::AlignVCenter);

    edit_ = new QuietButton(QString(), false, "pencil");
    edit_->setObjectName("edit");
    edit_->setAccessibleName(QString::fromStdString("Edit " + entry_.term));
    connect(edit_, &QAbstractButton::clicked, this, [model, e = entry_] { model->beginEditing(e); });
    layout->addWidget(edit_, 0, Qt::AlignVCenter);

    delete_ = new QuietButton(QString(), true, "trash");
    delete_->setObjectName("delete");
    delete_->setAccessibleName(QString::fromStdString("Delete " + entry_.term));
    connect(delete_, &QAbstractButton::clicked, this, [onDelete, e = entry_] { onDelete(e); });
    layout->addWidget(delete_, 0, Qt::AlignVCenter);
}

} // namespace quillotte
