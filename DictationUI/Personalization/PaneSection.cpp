/*
 * Lays out a titled group of rows and supplies the small widgets that go into it. A section is a
 * vertical layout of header, optional parts, row panel and optional footer, and new content finds
 * its place by looking up the panel's index. Clearing swaps the whole panel and then asks the
 * enclosing page to measure again. The remaining functions make the search field, draw a symbol
 * beside a text, and tell a baseline row where each kind of widget has its baseline.
 */
#include "DictationUI/Personalization/PaneSection.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/PlainSymbolButton.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace quillotte {

PaneSection::PaneSection(const QString& header, std::optional<QString> footer, const ViewEnvironment& environment,
                         QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), rows_(new EditorialRows), environment_(environment) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    // The header and the footer stand in line with the rows' texts, as the
    // other panes' sections do.
    const auto inset = [](QWidget* text) {
        // Each text gets a box of its own, so the side margins apply to it and not to the row
        // panel, which keeps the section's full width.
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(textInset, 0, textInset, 0);
        line->addWidget(text);
        return box;
    };
    auto* title = new TextBlock(header, PersonalizationTypography::sectionHeader(environment));
    title->setObjectName("sectionHeader");
    layout_->addWidget(inset(title));
    rows_->setEnvironment(environment);
    layout_->addWidget(rows_);
    if (footer) {
        auto* text = new TextBlock(*footer, PersonalizationTypography::sectionFooter(environment));
        text->setObjectName("sectionFooter");
        layout_->addWidget(inset(text));
    }
}

// The field is returned without a parent; the caller must put it into a layout, which then takes
// care of its ownership.
QLineEdit* paneSearchField(const QString& prompt, const ViewEnvironment& environment) {
    auto* field = new QLineEdit;
    field->setObjectName("search");
    field->setAccessibleName("Search");
    field->setPlaceholderText(prompt);
    field->setClearButtonEnabled(true);
    field->setFont(
        Painting::font(PersonalizationTypography::style(PersonalizationTypography::Role::interface, environment)));
    giveRoundedBorder(*field);
    return field;
}

void giveRoundedBorder(QLineEdit& field) {
    field.setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(mid); border-radius: 6px;"
                                       " padding: 2px 6px; background: palette(base); }"
                                       " QLineEdit:focus { border-color: palette(highlight); }"));
}

// The side margins of 16 equal textInset, which keeps header and footer in line with the rows.
// Change both together.
void PaneSection::addRow(QWidget* content) {
    auto* row = new QWidget;
    auto* inset = new QVBoxLayout(row);
    inset->setContentsMargins(16, 10, 16, 10);
    inset->addWidget(content);
    rows_->addRow(row);
}

// Inserting at the panel's current index puts each new part directly above the rows, so several
// parts appear in the order they were added.
void PaneSection::addAboveRows(QWidget* content) { layout_->insertWidget(layout_->indexOf(rows_), content); }

void PaneSection::clearRows() {
    // EditorialRows keeps its rows for good, so a fresh panel takes its place.
    auto* fresh = new EditorialRows;
    fresh->setEnvironment(environment_);
    // replaceWidget hands back the old layout item, which the caller owns. Deleting it frees only
    // the item; the old panel is still a child of the section and goes separately below.
    delete layout_->replaceWidget(rows_, fresh);
    rows_->hide();
    rows_->deleteLater();
    // A pointer taken from rows() before this call now refers to the outgoing panel, so fetch it
    // again after clearing.
    rows_ = fresh;
    // The page sizes its column once per layout request; ask it again once
    // the new rows are in, whatever the depth they changed at.
    QTimer::singleShot(0, this, [this] {
        // At width 0 the section has not been laid out and a height for that width would mean
        // nothing, so the minimum is left as it was.
        if (width() > 0) setMinimumHeight(layout_->totalHeightForWidth(width()));
        for (QWidget* w = this; w; w = w->parentWidget())
            if (auto* page = dynamic_cast<EditorialPage*>(w)) {
                // Invalidating drops the layout's cached sizes; without it the posted request
                // could be answered with the old heights. The event queue takes ownership of the
                // event.
                page->column()->layout()->invalidate();
                QCoreApplication::postEvent(page->column(), new QEvent(QEvent::LayoutRequest));
                break;
            }
    });
}

// inkOpacity_ is read from text_, so text_ must stay declared before it in the class.
SymbolText::SymbolText(std::string symbol, const QString& text, PersonalizationTypography::Role role,
                       const ViewEnvironment& environment, bool quiet, QWidget* parent)
    : QWidget(parent), symbol_(std::move(symbol)),
      text_(new TextBlock(text, PersonalizationTypography::style(role, environment, quiet))),
      symbolSize_(SymbolImage::sizeFor(PersonalizationTypography::scaledSize(role, environment.readingScale)).width()),
      inkOpacity_(text_->style().inkOpacity) {
    auto* layout = new QHBoxLayout(this);
    // The left margin reserves room for the painted symbol, which is no child widget, plus a gap.
    // A symbol 14 wide moves the text 20 to the right.
    layout->setContentsMargins(int(symbolSize_) + 6, 0, 0, 0);
    layout->addWidget(text_, 1);
    setAccessibleName(text);
}

void SymbolText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The symbol takes its text's ink, quiet ink included.
    QColor ink = palette().windowText().color();
    ink.setAlphaF(ink.alphaF() * inkOpacity_);
    // Puts the symbol's baseline on the text's first one. With the text at 2, its baseline 14
    // further down and the symbol's baseline 12 below its own top, the symbol starts at 4. The
    // clamp keeps a symbol taller than the first line from starting above the widget.
    const double top =
        std::max(0.0, text_->geometry().top() + text_->firstBaseline() - symbolSize_ * SymbolView::baselineFraction);
    SymbolImage::paint(painter, QRectF(0, top, symbolSize_, symbolSize_), symbol_, ink);
}

// A widget of none of the kinds tested here gets an item whose baseline is left at its default.
// The check box and symbol text functions keep the widget's pointer, so the item must not be used
// after the widget is gone.
FirstBaselineRow::Item baselineItem(QWidget* widget) {
    FirstBaselineRow::Item item;
    item.widget = widget;
    item.fixedWidth = true;
    if (dynamic_cast<QuietButton*>(widget)) {
        item.baseline = [](int, int height) { return QuietButton::baselineAt(height); };
    } else if (dynamic_cast<PlainSymbolButton*>(widget)) {
        item.baseline = [](int, int height) { return PlainSymbolButton::baselineAt(height); };
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        item.baseline = [box](int, int height) {
            const QFontMetricsF metrics(box->font());
            // Assumes the label is centred vertically: at height 30, with a font height of 16 and
            // an ascent of 12, the baseline is 7 + 12 = 19.
            return (height - metrics.height()) / 2 + metrics.ascent();
        };
    } else if (dynamic_cast<SymbolView*>(widget)) {
        item.baseline = [](int, int height) { return height * SymbolView::baselineFraction; };
    } else if (auto* label = dynamic_cast<SymbolText*>(widget)) {
        item.baseline = [label](int width, int) {
            // The text gets only the width right of the symbol, so the margin comes off before it
            // is laid out for its ascent.
            return label->text()->layoutFor(width - label->contentsMargins().left()).ascent;
        };
    }
    return item;
}

SymbolView* quietSymbol(std::string symbol, PersonalizationTypography::Role role, const ViewEnvironment& environment) {
    return new SymbolView(std::move(symbol), PersonalizationTypography::scaledSize(role, environment.readingScale),
                          EditorialType::quietInkOpacity(environment.increaseContrast));
}

} // namespace quillotte
