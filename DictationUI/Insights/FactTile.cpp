/*
 * Builds a small fact card once, in the constructor, from a FactTileModel that supplies the
 * strings and text styles. An outer layout without margins lets the card fill the widget, and the
 * text blocks go into the card's own content layout. The tile speaks as one element, with a label
 * the model composes.
 */
#include "DictationUI/Insights/FactTile.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace quillotte {

namespace {
QString q(const std::string& text) { return QString::fromStdString(text); }
} // namespace

// The model is moved into model_ first, so the body must read model_ and not the emptied
// parameter. The tile keeps no copy of the environment.
FactTile::FactTile(FactTileModel model, const ViewEnvironment& e, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    markSingleElement(*this, QAccessible::StaticText);
    setObjectName("factTile");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    card_ = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    card_->setEnvironment(e);
    card_->setMinimumHeight(static_cast<int>(std::ceil(FactTileModel::minimumHeight)));
    outer->addWidget(card_);
    card_->contentLayout()->setSpacing(static_cast<int>(FactTileModel::rowSpacing));
    label_ = new TextBlock(q(model_.label), FactTileModel::labelStyle(e));
    value_ = new TextBlock(q(model_.shownValue()), FactTileModel::valueStyle(e));
    card_->addContent(label_);
    card_->addContent(value_);
    // Without a detail no block is made, and detail_ stays null.
    if (model_.detail) {
        detail_ = new TextBlock(q(*model_.detail), FactTileModel::detailStyle(e));
        card_->addContent(detail_);
    }
    // The content keeps to the top of a taller card.
    card_->contentLayout()->addStretch(1);
    setAccessibleName(q(model_.accessibilityLabel()));
}

} // namespace quillotte
