/*
 * Builds the whole comparison once, in the constructor: a label, the text before cleaning, then
 * one row for each result in the order given. The rows widget is kept as a member so that callers
 * can reach it through rows().
 */
#include "DictationUI/Rules/ReCleanLabView.h"

#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"

#include <QVBoxLayout>

namespace quillotte {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

ReCleanLabView::ReCleanLabView(const std::string& before, const std::vector<Row>& rows, QWidget* parent)
    : QWidget(parent), rows_(new EditorialRows) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addWidget(
        new SettingsGroupLabel(QStringLiteral("Run this dictation through another clean-up model and compare."), 16));
    auto* beforeText = new TextBlock(q(before), EditorialStyles::readingText(ViewEnvironment{}));
    beforeText->setContentsMargins(16, 0, 16, 8);
    layout->addWidget(beforeText);
    for (const Row& row : rows) {
        auto* line = new QWidget;
        auto* stack = new QVBoxLayout(line);
        stack->setSpacing(3);
        stack->addWidget(new TextBlock(q(row.displayName), EditorialStyles::system(13, 600)));
        stack->addWidget(new TextBlock(q(row.summary), EditorialStyles::quietText(12, ViewEnvironment{})));
        // A result without text gets no empty block; its name, summary and detail still show.
        if (!row.after.empty())
            stack->addWidget(new TextBlock(q(row.after), EditorialStyles::readingText(ViewEnvironment{})));
        stack->addWidget(new TextBlock(q(row.detail), EditorialStyles::footnote(ViewEnvironment{})));
        EditorialRowInsets::apply(*line);
        rows_->addRow(line);
    }
    // The rows widget was made without a parent; adding it to the layout makes this view its
    // owner.
    layout->addWidget(rows_);
    // The stretch takes the spare height, so the content stays at the top.
    layout->addStretch(1);
}

void ReCleanLabView::setEnvironment(const ViewEnvironment&) {}

} // namespace quillotte
