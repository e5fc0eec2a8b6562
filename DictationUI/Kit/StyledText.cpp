/*
 * Wraps a TextBlock whose style is recomputed by a stored function when the environment changes.
 */
#include "DictationUI/Kit/StyledText.h"

#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>

namespace quillotte {

// The block's first style comes from a default environment. style_ must stay declared before
// block_, whose initialiser calls it.
StyledText::StyledText(const QString& text, Style style, QWidget* parent)
    : QWidget(parent), style_(std::move(style)), block_(new TextBlock(text, style_(ViewEnvironment{}))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(block_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void StyledText::setText(const QString& text) { block_->setText(text); }

void StyledText::setEnvironment(const ViewEnvironment& environment) { block_->setStyle(style_(environment)); }

} // namespace quillotte
