/*
 * Two widgets for showing figures: a cell that stacks text blocks for one number, and a strip that
 * sets views in a row with dividers between them. The cell keeps two forms of its content, the
 * text blocks on screen and one sentence for assistive technology. Whatever changes the number or
 * its reading must end in speak(), or the two drift apart. The strip only arranges: it passes no
 * environment on to the views it is given.
 */
#include "DictationUI/Editorial/EditorialStatStrip.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillotte {

// With number "7", label "Streak" and detail "Best 12" the result is "Streak: 7. Best 12". A
// `spoken` that is present but empty still replaces the number.
std::string EditorialStatCell::spokenText(const std::string& number, const std::string& label,
                                          const std::optional<std::string>& detail,
                                          const std::optional<std::string>& spoken) {
    std::string text = label + ": " + (spoken ? *spoken : number);
    if (detail && !detail->empty()) text += ". " + *detail;
    return text;
}

EditorialStatCell::EditorialStatCell(const QString& number, const QString& label, std::optional<QString> detail,
                                     std::optional<QString> spoken, QWidget* parent)
    : QWidget(parent), number_(new TextBlock(number, {})), label_(new TextBlock(label, {})) {
    // Read as one sentence: the number, label and detail are not read on their own.
    markSingleElement(*this, QAccessible::StaticText);
    // The layout is installed on this widget, so addWidget makes the cell the parent, and thus the
    // owner, of text blocks created without one.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(number_);
    layout->addWidget(label_);
    if (detail) {
        detail_ = new TextBlock(*detail, {});
        layout->addWidget(detail_);
    }
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Both optional texts must be stored before speak(), which builds the sentence from these
    // members.
    if (detail) detailText_ = detail->toStdString();
    if (spoken) spoken_ = spoken->toStdString();
    speak();
    // The blocks were created with empty styles; this gives them the styles of a default
    // environment until a real one arrives.
    setEnvironment({});
}

void EditorialStatCell::speak() {
    setAccessibleName(QString::fromStdString(
        spokenText(number_->text().toStdString(), label_->text().toStdString(), detailText_, spoken_)));
}

void EditorialStatCell::setNumber(const QString& number, std::optional<QString> spoken) {
    // Leaving out `spoken` clears the earlier reading, which belonged to the old number.
    spoken_ = spoken ? std::optional(spoken->toStdString()) : std::nullopt;
    number_->setText(number, TextBlock::Change::numericRoll);
    speak();
}

void EditorialStatCell::rollFrom(const QString& previousNumber) {
    const QString current = number_->text();
    if (previousNumber == current || previousNumber.isEmpty()) return;
    // The first call puts the old number in place without a roll, so that the second has something
    // to roll from. The number ends as it began, so the spoken sentence needs no update.
    number_->setText(previousNumber);
    number_->setText(current, TextBlock::Change::numericRoll);
}

void EditorialStatCell::setEnvironment(const ViewEnvironment& environment) {
    TextStyle numberStyle = EditorialStyles::statNumber(environment);
    numberStyle.lineLimit = 1;
    numberStyle.minimumScale = 0.6;
    number_->setStyle(numberStyle);
    label_->setStyle(EditorialStyles::label(environment));
    if (detail_) detail_->setStyle(EditorialStyles::quietText(12, environment));
}

EditorialStatStrip::EditorialStatStrip(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void EditorialStatStrip::addView(QWidget* view) {
    // Dividers go in front of every view but the first: three views get two dividers, and none
    // stands at either end.
    if (!views_.empty()) {
        layout_->addSpacing(dividerSpace);
        auto* divider = new EditorialDivider(EditorialDivider::Axis::vertical, 0, this);
        divider->setFixedHeight(dividerHeight);
        dividers_.push_back(divider);
        layout_->addWidget(divider, 0, Qt::AlignTop);
        layout_->addSpacing(dividerSpace);
    }
    views_.push_back(view);
    // Every view asks for all it is offered: the views share the width.
    layout_->addWidget(view, 1, Qt::AlignTop);
}

} // namespace quillotte
