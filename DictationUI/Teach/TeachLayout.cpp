#include "DictationUI/Teach/TeachLayout.h"

#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillotte {

namespace TeachLayout {

TextBlock* text(const std::string& content, const TextStyle& style, QWidget* parent) {
    return new TextBlock(QString::fromStdString(content), style, parent);
}

TextBlock* heading(const std::string& content, const TextStyle& style, QWidget* parent) {
    TextBlock* block = text(content, style, parent);
    block->setAccessibleDescription(QStringLiteral("heading"));
    return block;
}

QVBoxLayout* column(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}

QHBoxLayout* row(QWidget* widget, int spacing) {
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* columnWidget(QWidget* parent, int spacing, QVBoxLayout** layout) {
    auto* widget = new QWidget(parent);
    QVBoxLayout* made = column(widget, spacing);
    if (layout) *layout = made;
    return widget;
}

} // namespace TeachLayout

} // namespace quillotte
