/*
 * Lays out the About content as a fixed header, a hairline and a scrolling text column, and
 * restyles it when the environment changes. The constructor builds the widgets from the model's
 * strings and ends in restyle, which setEnvironment also calls. The symbol and the hairline refer
 * to the view's own environment_ and so paint with its current values, while the text blocks are
 * handed theirs. sizeHint measures the layouts, so it relies on restyle having styled the texts
 * and dropped the sizes cached before.
 */
#include "DictationUI/About/AcknowledgementsView.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The header's symbol, drawn in the graphics' accent; not read out.
class HeaderSymbol final : public QWidget {
public:
    HeaderSymbol(const ViewEnvironment& environment, QWidget* parent) : QWidget(parent), environment_(environment) {
        const int side = int(AcknowledgementsModel::symbolSize);
        setFixedSize(side, side);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(painter, QRectF(rect()), AcknowledgementsModel::symbolName,
                           Painting::resolve(ColorToken::brandGraphic, environment_));
    }

private:
    // A reference to the view's member, not a copy: a changed environment shows at the next paint,
    // and the view must outlive any painting done here.
    const ViewEnvironment& environment_;
};

// The hairline between the header and the list.
class Divider final : public QWidget {
public:
    Divider(const ViewEnvironment& environment, QWidget* parent) : QWidget(parent), environment_(environment) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Painting::resolve(ColorToken::separator, environment_));
    }

private:
    const ViewEnvironment& environment_;
};

// The header: one element for a screen reader, its name and version line;
// the symbol and the two texts are not read on their own.
class AboutHeader final : public QWidget {
public:
    using QWidget::QWidget;
};

class AboutHeaderAccessible final : public SingleElementAccessible {
public:
    explicit AboutHeaderAccessible(QWidget* header) : SingleElementAccessible(header, QAccessible::StaticText) {}
};

// Qt offers objects of other classes to this factory too, and null leaves those to the other
// factories. The cast does the telling apart because AboutHeader declares no Q_OBJECT, so the
// class name in the first argument is that of a plain QWidget.
QAccessibleInterface* accessibleHeader(const QString&, QObject* object) {
    if (auto* header = dynamic_cast<AboutHeader*>(object)) return new AboutHeaderAccessible(header);
    return nullptr;
}

} // namespace

AcknowledgementsView::AcknowledgementsView(AcknowledgementsModel model, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The static initialiser runs once per process, however many views are made. It comes before
    // the header is created, so that no general interface can be made and cached for the header
    // first.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleHeader);
        return true;
    }();
    (void)installed;
    header_ = new AboutHeader(this);
    auto* headerRow = new QHBoxLayout(header_);
    const int padding = int(AcknowledgementsModel::padding);
    headerRow->setContentsMargins(padding, padding, padding, padding);
    headerRow->setSpacing(int(AcknowledgementsModel::headerSpacing));
    symbol_ = new HeaderSymbol(environment_, header_);
    headerRow->addWidget(symbol_, 0, Qt::AlignVCenter);
    auto* headerTexts = new QVBoxLayout();
    headerTexts->setSpacing(int(AcknowledgementsModel::headerLineSpacing));
    // addText appends to texts_, so the order of these calls is the reading order that texts()
    // promises: name, version line, then the body further down.
    name_ = addText(qt(model_.appName), header_);
    version_ = addText(qt(model_.versionLine), header_);
    headerTexts->addWidget(name_);
    headerTexts->addWidget(version_);
    headerRow->addLayout(headerTexts, 1);
    header_->setAccessibleName(qt(model_.headerAccessibleName()));
    layout->addWidget(header_);

    divider_ = new Divider(environment_, this);
    layout->addWidget(divider_);

    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The column takes the viewport's width, so long lines wrap instead of running out of sight,
    // as there is no horizontal scroll bar.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    column_ = new QWidget();
    auto* columnLayout = new QVBoxLayout(column_);
    columnLayout->setContentsMargins(padding, padding, padding, padding);
    body_ = addText(qt(model_.text), column_);
    body_->setSelectable(true);
    columnLayout->addWidget(body_);
    // The stretch takes the spare height when the text is shorter than the viewport, which keeps
    // the text at the top.
    columnLayout->addStretch(1);
    // The column needs its layout before this call, or the scroll area would not show its
    // contents. The call also hands the column's ownership to the scroll area and turns on its
    // background filling, so switching that off has to come afterwards.
    scroll_->setWidget(column_);
    // The scroll area fills what it holds; this view paints the ground.
    column_->setAutoFillBackground(false);
    layout->addWidget(scroll_, 1);

    setMinimumSize(int(AcknowledgementsModel::minimumWidth), int(AcknowledgementsModel::minimumHeight));
    // Comes last because it uses the name, version, body and column, which must all exist by then.
    restyle();
}

AcknowledgementsView::~AcknowledgementsView() = default;

// Makes a text block whose height follows from its width and records it in texts_, through which
// restyle passes on the environment. The block starts with an empty style, so a new text also
// needs its style set in restyle. The parent owns the block; texts_ merely points to it.
TextBlock* AcknowledgementsView::addText(const QString& text, QWidget* parent) {
    auto* block = new TextBlock(text, TextStyle{}, parent);
    block->setSizePolicy([] {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        return policy;
    }());
    texts_.push_back(block);
    return block;
}

void AcknowledgementsView::setEnvironment(const ViewEnvironment& environment) {
    if (environment == environment_) return;
    environment_ = environment;
    restyle();
}

// Derives the three text styles from the current environment, then passes that environment to the
// blocks. The layouts are invalidated after that, since sizes measured with the old styles would
// otherwise remain in their caches.
void AcknowledgementsView::restyle() {
    const ViewEnvironment& e = environment_;
    name_->setStyle(EditorialStyles::sectionTitle(e));
    version_->setStyle(EditorialStyles::footnote(e));
    body_->setStyle(EditorialStyles::readingText(e, true));
    for (TextBlock* block : texts_) block->setEnvironment(e);

    // Before the view is first shown its children do not pass a change of
    // their size up, so every layout and group measures afresh here.
    for (QLayout* each : findChildren<QLayout*>()) each->invalidate();
    for (QLayout* each : column_->findChildren<QLayout*>()) each->invalidate();

    // Tells a surrounding layout that the size hint may have changed; the repaint below picks up a
    // new background colour.
    updateGeometry();
    update();
}

// Both layouts include their own margins in the measured height, so at a width of 560 the body is
// measured at 560 - 2 * 20 = 520. The result has no upper limit and can be far taller than
// windowHeight; fitting it to a window is left to the caller.
QSize AcknowledgementsView::sizeHint() const {
    const int width = int(AcknowledgementsModel::windowWidth);
    const int headerHeight = header_->layout()->totalHeightForWidth(width);
    const int columnHeight = column_->layout()->totalHeightForWidth(width);
    return {width, headerHeight + divider_->height() + columnHeight};
}

QSize AcknowledgementsView::minimumSizeHint() const {
    return {int(AcknowledgementsModel::minimumWidth), int(AcknowledgementsModel::minimumHeight)};
}

void AcknowledgementsView::paintEvent(QPaintEvent* event) {
    // Filling just the exposed part is enough, as the children paint themselves on top.
    QPainter(this).fillRect(event->rect(), Painting::resolve(ColorToken::windowBackground, environment_));
}

} // namespace quillotte
