/*
 * Turns the levels into chapter rows once, at construction, and builds one line of name and count
 * for each. The row data and the count labels are kept in the same order, so the restyling pass
 * can match them by index. That pass runs at the end of the build and again for each new
 * environment.
 */
#include "DictationUI/Voice/ChaptersListView.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachColors.h"
#include "DictationUI/Teach/TeachLayout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillotte {

ChaptersListView::ChaptersListView(const std::vector<PathLevel>& levels, std::int64_t currentLevel, QWidget* parent)
    : QWidget(parent), rows_(VoicePageAnatomy::chapterRows(levels, currentLevel)) {
    setObjectName(QStringLiteral("voice.chapters"));
    QVBoxLayout* stack = TeachLayout::column(this, 8);
    auto* titleRow = new QWidget(this);
    QHBoxLayout* titleLayout = TeachLayout::row(titleRow, 0);
    // The same 16 as the left margin of the lines below, so the title aligns with the chapter
    // names.
    titleLayout->setContentsMargins(16, 0, 0, 0);
    heading_ = TeachLayout::heading(TeachStrings::text(TeachStrings::Key::chaptersTitle), {}, titleRow);
    titleLayout->addWidget(heading_);
    stack->addWidget(titleRow);
    auto* group = new EditorialRows(this);
    for (const VoicePageAnatomy::ChapterRow& row : rows_) {
        auto* line = new QWidget(group);
        // Read as one element: the name and its count together.
        markSingleElement(*line, QAccessible::StaticText);
        QHBoxLayout* h = TeachLayout::row(line, 16);
        h->setContentsMargins(16, 10, 16, 10);
        line->setMinimumHeight(40);
        TextStyle nameStyle = EditorialStyles::system(13);
        nameStyle.lineLimit = 1;
        if (row.isCurrent) nameStyle.weight = 600;
        auto* name = TeachLayout::text(row.name, nameStyle, line);
        // Left unstyled here; restyle gives it its style and colour.
        auto* count = TeachLayout::text(VoicePageAnatomy::countText(row), {}, line);
        count->setAlignment(Qt::AlignRight);
        h->addWidget(name, 1);
        h->addWidget(count, 0);
        // The line is one element to a screen reader, so its name has to hold both texts.
        line->setAccessibleName(QString::fromStdString(row.name + ", " + VoicePageAnatomy::countText(row)));
        names_.push_back(name);
        counts_.push_back(count);
        group->addRow(line);
    }
    stack->addWidget(group);
    // Needs the heading and the filled count list, so it comes after the loop.
    restyle();
}

QColor ChaptersListView::countColor(const VoicePageAnatomy::ChapterRow& row, const ViewEnvironment& environment) {
    // The done colour wins from 5 upwards, whatever the contrast setting: a row with 4 done gets
    // the primary colour at 75 %, or at full strength under increased contrast, and a row with 5
    // gets the done ink.
    if (row.done >= 5) return Painting::resolve(TeachColors::doneInk(), environment);
    return Painting::primary(environment, environment.increaseContrast ? 1.0 : 0.75);
}

void ChaptersListView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    restyle();
}

void ChaptersListView::restyle() {
    heading_->setStyle(EditorialStyles::label(environment_));
    TextStyle countStyle = EditorialStyles::rowTitle(environment_);
    // Digits of equal width keep the right-aligned counts in line from row to row.
    countStyle.tabularDigits = true;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        counts_[i]->setStyle(countStyle);
        counts_[i]->setColor(countColor(rows_[i], environment_));
    }
}

} // namespace quillotte
