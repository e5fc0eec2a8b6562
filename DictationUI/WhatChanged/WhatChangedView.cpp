/*
 * Shows a word difference as a summary over a paragraph of marked words. The constructor takes
 * both texts from WhatChangedModel once; the words' widget exists just when a word was added or
 * taken out. setEnvironment passes each new environment on, and the marked words then rebuild
 * their document from the kept runs. Their height depends on the width they are given, so the
 * layout asks for it by width.
 */
#include "DictationUI/WhatChanged/WhatChangedView.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/WhatChanged/WhatChangedModel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

// The marked words as one text document built run by run (never parsed from
// markup), so the words wrap together like running prose.
class WhatChangedView::MarkedText final : public QWidget {
public:
    // The document is both a member and a child of the widget. Members are destroyed before the
    // QWidget base, so it has left the child list by the time the base deletes children.
    MarkedText(std::vector<WhatChangedModel::Run> runs, QWidget* parent)
        : QWidget(parent), runs_(std::move(runs)), document_(this) {
        document_.setDocumentMargin(0);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setMaximumWidth(int(WhatChangedModel::maximumTextWidth));
    }

    void restyle(const ViewEnvironment& environment) {
        // Each call starts from an empty document; without this the words would be appended again
        // at every change of environment.
        document_.clear();
        const TextStyle style = EditorialStyles::readingText(environment, true);
        measure_ = style.maximumWidth;
        QTextCharFormat plain;
        plain.setFont(Painting::font(style));
        plain.setForeground(Painting::ink(style, environment));
        QTextCharFormat marked = plain;
        marked.setForeground(Painting::resolve(ColorToken::brandGraphic, environment));
        QTextCursor cursor(&document_);
        QTextBlockFormat block;
        // LineDistanceHeight adds the spacing between the lines on top of their own height.
        block.setLineHeight(style.lineSpacing, QTextBlockFormat::LineDistanceHeight);
        cursor.setBlockFormat(block);
        for (const auto& run : runs_) {
            QTextCharFormat format = run.change == WordDiffPiece::Change::kept ? plain : marked;
            format.setFontUnderline(run.change == WordDiffPiece::Change::added);
            format.setFontStrikeOut(run.change == WordDiffPiece::Change::removed);
            cursor.insertText(QString::fromStdString(run.text), format);
        }
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        // Measuring changes the document's text width, which is why the document is mutable and
        // why paintEvent sets the width again before it draws.
        document_.setTextWidth(lineWidth(width));
        return int(std::ceil(document_.size().height()));
    }
    QSize sizeHint() const override {
        const int width = int(WhatChangedModel::maximumTextWidth);
        return {width, heightForWidth(width)};
    }
    // The height is worked out for the present width, 40 at the least, so a narrower widget asks
    // for more height as its words wrap onto more lines.
    QSize minimumSizeHint() const override { return {40, heightForWidth(std::max(40, width()))}; }

protected:
    void paintEvent(QPaintEvent*) override {
        document_.setTextWidth(lineWidth(width()));
        QPainter painter(this);
        document_.drawContents(&painter);
    }

private:
    // The lines keep to the reading measure inside the frame.
    double lineWidth(int width) const { return measure_ > 0 ? std::min<double>(width, measure_) : width; }

    std::vector<WhatChangedModel::Run> runs_;
    mutable QTextDocument document_;
    double measure_ = 0;
};

WhatChangedView::WhatChangedView(WordDiffResult result, QWidget* parent)
    : QWidget(parent), result_(std::move(result)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    summary_ = new TextBlock(QString::fromStdString(WhatChangedModel::summary(result_)), {}, this);
    layout->addWidget(summary_);
    if (WhatChangedModel::showsMarkedText(result_)) {
        marked_ = new MarkedText(WhatChangedModel::markedText(result_.pieces), this);
        marked_->setAccessibleName(QString::fromStdString(WhatChangedModel::spokenText(result_.pieces)));
        layout->addWidget(marked_, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    // Comes last because it uses summary_ and marked_, which must be set by then. The default
    // environment gives both a style before the owner supplies one.
    setEnvironment({});
}

WhatChangedView::~WhatChangedView() = default;

// Defined here because turning a MarkedText pointer into a QWidget pointer needs the full class,
// which the header just declares.
QWidget* WhatChangedView::markedText() const { return marked_; }

QSize WhatChangedView::sizeHint() const {
    const int width = int(WhatChangedModel::maximumTextWidth);
    // QWidget's heightForWidth asks the layout, so the hint covers both blocks and the spacing
    // between them.
    return {width, heightForWidth(width)};
}

void WhatChangedView::setEnvironment(const ViewEnvironment& environment) {
    summary_->setStyle(EditorialStyles::quietText(12, environment));
    summary_->setEnvironment(environment);
    if (marked_) marked_->restyle(environment);
}

} // namespace quillotte
