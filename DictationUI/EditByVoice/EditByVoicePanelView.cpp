/*
 * Builds the edit-by-voice card from Qt widgets and keeps it in step with an
 * EditByVoicePanelContent. setContent() is the one way in for new content: it stores it, updates
 * the labels, button and symbol, starts a transition if the phase changed, and measures the
 * layouts again. Two animated values drive the drawing: `shown` sets the pose of the whole card
 * through a graphics effect, and `phaseChange` blends the symbol and the waveform's opacity in
 * drawPhaseChange(). The resulting size changes reach the owner through resizeEvent(), clicks on
 * Revert through the callback it set.
 */
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/PoseEffect.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Pill/PillSurfacePainter.h"
#include "DictationUI/Pill/PillSurfaceStyle.h"
#include "DictationUI/Pill/WaveformView.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace M = EditByVoicePanelMetrics;

namespace {

// The card itself, on the pill's surface; the view around it is its margin.
class Card final : public QWidget {
public:
    Card(PillAppearance appearance, QWidget* parent) : QWidget(parent), appearance_(appearance) {
        setObjectName(QStringLiteral("editByVoiceCard"));
    }

    // The header row alone stands on a capsule. Under the whole selection a
    // capsule as tall as the card would put the selection's box corners
    // outside it, so the corners keep the header row's capsule ends.
    double cornerRadius() const {
        // With a header 28 points high, a card 200 high and wider than that has a capsule radius
        // of 100, but the header's (28 + 20) / 2 = 24 wins. When the header row stands alone, the
        // card is just that row plus its insets, and both values agree.
        const double capsule = std::min(width(), height()) / 2.0;
        if (!header) return capsule;
        return std::min(capsule, (header->geometry().height() + 2 * M::verticalInset) / 2);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The style is made anew at each paint, so a changed flag needs no more than an update()
        // to show, and the pixel ratio is the one of the present screen.
        const PillSurfaceStyle style = PillSurfaceStyle::make(appearance_, "editByVoice", false, reduceTransparency,
                                                              increaseContrast, devicePixelRatioF());
        PillSurfacePainter::paintBackground(painter, rect(), style, cornerRadius());
        PillSurfacePainter::paintOverlay(painter, rect(), style, cornerRadius());
    }

public:
    // Drawn parts of the card, which its label speaks for.
    QWidget* symbol = nullptr;
    // These three only point at children and a layout that Qt owns. They are null until the view's
    // constructor fills them in.
    QWidget* waveform = nullptr;
    QLayout* header = nullptr;
    // The desktop's wishes the surface follows.
    bool reduceTransparency = false;
    bool increaseContrast = false;

private:
    PillAppearance appearance_;
};

// The card is one element, labelled with what edit by voice is doing, that
// holds its texts and its button as elements; the phase's symbol and the
// waveform are not read. The toolkit lists every child widget, so the card
// names its readable children itself.
class CardAccessible final : public QAccessibleWidget {
public:
    explicit CardAccessible(Card* card) : QAccessibleWidget(card, QAccessible::Grouping) {}

    // The list is gathered afresh on every call, so an index holds only as long as the card's
    // children stay the same.
    int childCount() const override { return int(readable().size()); }
    QAccessibleInterface* child(int index) const override {
        const QWidgetList list = readable();
        if (index < 0 || index >= list.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || !child->object()) return -1;
        return int(readable().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // Keeps the order of children(), which is the order of creation: preview, status, Revert, then
    // the box with the whole selection. Creating them in another order in the view's constructor
    // would change the order in which they are read.
    QWidgetList readable() const {
        QWidgetList list;
        auto* card = static_cast<Card*>(widget());
        for (QObject* object : card->children()) {
            // Layouts are children of the card too; the cast gives null for them and they are
            // passed over.
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || child->isWindow() || child == card->symbol || child == card->waveform) continue;
            list.append(child);
        }
        return list;
    }
};

// Card has no Q_OBJECT macro, so qobject_cast and the class name Qt passes in could not tell it
// from a plain QWidget; dynamic_cast can. Null for other objects lets Qt go on to its other
// factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* card = dynamic_cast<Card*>(object)) return new CardAccessible(card);
    return nullptr;
}

// The whole selection, on a faint fill with 8-point continuous corners.
class FullTextBox final : public QWidget {
public:
    explicit FullTextBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pill's surface is always dark.
        ViewEnvironment dark;
        dark.colorScheme = ColorScheme::dark;
        painter.fillPath(RoundedShapes::continuous8(QRectF(rect())), Painting::resolve(ColorToken::quinaryFill, dark));
    }
};

TextStyle fullTextStyle() {
    TextStyle style = EditorialStyles::system(12);
    style.lineSpacing = EditByVoicePanelMetrics::fullTextLineSpacing;
    style.lineLimit = EditByVoicePanelMetrics::fullTextMaxLines;
    style.maximumWidth = EditByVoicePanelMetrics::fullTextMaxWidth;
    return style;
}

QColor quietInk(bool increasesContrast) {
    QColor ink = PillSurfacePainter::primaryInk();
    // Replaces the ink's alpha and does not multiply it: the result is 0.75, or 1 under increased
    // contrast.
    ink.setAlphaF(float(EditorialType::quietInkOpacity(increasesContrast)));
    return ink;
}

// The opacity a phase change ends at; waveformOpacity() gives the values on the way there.
double restingWaveformOpacity(const EditByVoicePanelContent& content) { return content.showsWaveform() ? 1 : 0; }

} // namespace

// The pointers here own nothing: widgets, animated values and the effect belong to their Qt
// parents, which delete them.
struct EditByVoicePanelView::Private {
    PillAppearance appearance;
    EditByVoicePanelContent content;
    // False only until the constructor's own setContent() call, which therefore draws without a
    // transition. Content set later animates whenever its phase differs from the stored one, the
    // first from outside included.
    bool hasContent = false;
    bool reducesMotion = false;
    bool increasesContrast = false;
    Card* card = nullptr;
    PoseEffect* effect = nullptr;
    AnimatedValue* shown = nullptr;
    // 0 when the phase has just changed, 1 once the change has settled.
    AnimatedValue* phaseChange = nullptr;
    QImage symbolImage;
    // Where the latest phase change began: the symbol to fade out and the opacity to fade from.
    // The symbol is null until the first change.
    QImage previousSymbol;
    double previousWaveformOpacity = 0;
    QLabel* symbol = nullptr;
    WaveformView* waveform = nullptr;
    QLabel* preview = nullptr;
    QLabel* status = nullptr;
    QPushButton* revert = nullptr;
    FullTextBox* fullTextBox = nullptr;
    TextBlock* fullText = nullptr;
    std::function<void()> onRevert;
    std::function<void(QSize)> onSizeChange;
};

EditByVoicePanelView::EditByVoicePanelView(PillAppearance appearance, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>()) {
    // A function-local static, so the factory is installed once, by the first view constructed,
    // however many follow.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    (void)accessibleInstalled;
    d->appearance = appearance;
    setAttribute(Qt::WA_TranslucentBackground);
    const QColor ink = PillSurfacePainter::primaryInk();
    QPalette palette = this->palette();
    // Set on the view so that the child labels inherit it; the status line then gets a palette
    // entry of its own in setIncreasesContrast().
    palette.setColor(QPalette::WindowText, ink);
    setPalette(palette);

    auto* margin = new QVBoxLayout(this);
    margin->setContentsMargins(int(M::outerMargin), int(M::outerMargin), int(M::outerMargin), int(M::outerMargin));
    // Ties the view's size to its layout's size hint, so it grows and shrinks with the content and
    // cannot be resized from outside.
    margin->setSizeConstraint(QLayout::SetFixedSize);
    d->card = new Card(appearance, this);
    margin->addWidget(d->card);
    // Shown with its window, and drawn by a render of the view before that.
    d->card->show();
    // A graphics effect changes how the card is drawn, not its geometry, so cardRect() and
    // cornerRadius() stay put while the card comes and goes.
    d->effect = new PoseEffect(d->card);
    d->card->setGraphicsEffect(d->effect);
    // Starts at 1, the card at rest. An owner that wants it to come in must first call
    // setShownAtOnce(false).
    d->shown = new AnimatedValue(1, this);
    connect(d->shown, &AnimatedValue::changed, this,
            [this] { d->effect->setPose(EditByVoiceCardPose::at(d->shown->value())); });
    d->phaseChange = new AnimatedValue(1, this);
    connect(d->phaseChange, &AnimatedValue::changed, this, [this] { drawPhaseChange(); });

    QWidget* card = d->card;
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(int(M::horizontalInset), int(M::verticalInset), int(M::horizontalInset),
                              int(M::verticalInset));
    outer->setSpacing(int(M::stackSpacing));

    auto* row = new QHBoxLayout;
    // Card::cornerRadius() reads this row's geometry, which is why the card must know it.
    d->card->header = row;
    row->setSpacing(int(M::rowSpacing));
    d->symbol = new QLabel(card);
    d->card->symbol = d->symbol;
    row->addWidget(d->symbol, 0, Qt::AlignVCenter);
    d->waveform = new WaveformView(card);
    d->card->waveform = d->waveform;
    row->addWidget(d->waveform, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    d->preview = new QLabel(card);
    d->preview->setFont(Fonts::systemFont(12));
    d->status = new QLabel(card);
    d->status->setFont(Fonts::systemFont(11));
    // Gives the status line its quiet ink. It reads that label's palette, so it cannot run before
    // the label exists.
    setIncreasesContrast(false);
    texts->addWidget(d->preview);
    texts->addWidget(d->status);
    row->addLayout(texts);
    row->addSpacing(int(M::rowSpacing));
    // Takes up the spare width, which keeps Revert at the trailing edge; the fixed spacing before
    // it remains when there is none to spare.
    row->addStretch(1);
    // Qt's widget styles on Linux have one control size (its small size is macOS-only), and the title's 13 points
    // leave no smaller label to stand in for it, so Revert is the standard button.
    d->revert = new QPushButton(QStringLiteral("Revert"), card);
    d->revert->setFont(Fonts::systemFont(13, QFont::DemiBold));
    // A click on the button must not pull the keyboard focus to it.
    d->revert->setFocusPolicy(Qt::NoFocus);
    connect(d->revert, &QPushButton::clicked, this, [this] {
        // Looked up at the moment of the click, so setOnRevert() may come later or replace an
        // earlier callback; with none set, the click does nothing.
        if (d->onRevert) d->onRevert();
    });
    row->addWidget(d->revert, 0, Qt::AlignVCenter);
    outer->addLayout(row);

    d->fullTextBox = new FullTextBox(card);
    markSingleElement(*d->fullTextBox, QAccessible::StaticText);
    d->fullTextBox->setAccessibleName(QStringLiteral("The selected text, in full"));
    auto* boxed = new QVBoxLayout(d->fullTextBox);
    const int padding = int(M::fullTextPadding);
    boxed->setContentsMargins(padding, padding, padding, padding);
    d->fullText = new TextBlock(QString(), fullTextStyle(), d->fullTextBox);
    d->fullText->setObjectName(QStringLiteral("fullText"));
    d->fullText->setColor(ink);
    boxed->addWidget(d->fullText);
    // The alignment lets the box keep its own width for a short selection, where it would
    // otherwise stretch across the card.
    outer->addWidget(d->fullTextBox, 0, Qt::AlignLeft);

    // Lays out and draws the default idle content, so the view has a size and a symbol before its
    // owner sets anything.
    setContent(d->content);
}

EditByVoicePanelView::~EditByVoicePanelView() = default;

const EditByVoicePanelContent& EditByVoicePanelView::content() const { return d->content; }

void EditByVoicePanelView::setOnRevert(std::function<void()> revert) { d->onRevert = std::move(revert); }
void EditByVoicePanelView::setOnSizeChange(std::function<void(QSize)> changed) {
    d->onSizeChange = std::move(changed);
}

void EditByVoicePanelView::setContent(const EditByVoicePanelContent& content) {
    // Compared before d->content is overwritten below; afterwards the two phases would be equal
    // and no change would ever animate.
    const bool phaseChanged = d->hasContent && content.phase != d->content.phase;
    if (phaseChanged) {
        // The change starts from what is drawn now, also in the middle of an earlier one.
        d->previousSymbol = d->symbolImage;
        // waveformOpacity() depends on the old content as well, so this too comes before the
        // assignment. If listening has faded in from 0 to 0.5 when a failure arrives, the fade out
        // starts at 0.5 and there is no jump.
        d->previousWaveformOpacity = waveformOpacity();
    }
    d->content = content;
    d->hasContent = true;
    const QColor ink = PillSurfacePainter::primaryInk();
    // Our symbol drawings come in one weight: the symbol font's semibold has no stand-in on this system.
    const QSizeF symbolSize = SymbolImage::sizeFor(13);
    const double ratio = devicePixelRatioF();
    d->symbolImage = SymbolImage::render(content.symbolName(), symbolSize, ink, ratio);
    // Makes the image's size count in points, as drawPhaseChange() needs when it reads
    // deviceIndependentSize().
    d->symbolImage.setDevicePixelRatio(ratio);
    d->symbol->setFixedSize(symbolSize.toSize());

    d->preview->setVisible(!content.preview.empty());
    d->preview->setText(QString::fromStdString(content.preview));
    d->status->setText(QString::fromStdString(content.statusText));
    d->revert->setVisible(content.canRevert);

    d->fullTextBox->setVisible(content.showsFullText());
    // While the box is hidden, its text block keeps the earlier text.
    if (content.showsFullText()) d->fullText->setText(QString::fromStdString(content.selection));
    d->card->setAccessibleName(QString::fromStdString(content.accessibilityLabel()));
    if (phaseChanged) {
        d->phaseChange->set(0);
        d->phaseChange->animateTo(1, PillMotion::settle(d->reducesMotion));
    }
    // Needed without a phase change as well: new input levels reach the waveform only through this
    // call.
    drawPhaseChange();
    // The card's own layout tells the margin around it nothing until both
    // are shown: measure them again from the inside out.
    d->card->layout()->invalidate();
    layout()->invalidate();
    d->card->adjustSize();
    adjustSize();
    update();
}

// Runs on each step of the phase animation and at the end of setContent(). It derives everything
// from the stored content and the present progress, so calling it again is harmless.
void EditByVoicePanelView::drawPhaseChange() {
    const double p = std::clamp(d->phaseChange->value(), 0.0, 1.0);
    const QColor ink = PillSurfacePainter::primaryInk();
    WaveformFrame frame;
    frame.buffer = d->content.waveform;
    frame.isActive = d->content.waveformIsActive();
    frame.work = d->content.waveformWork();
    // Hidden, it keeps its place in the row: drawn in no colour.
    QColor tint = ink;
    // Multiplies the ink's own alpha by the fade, so a waveform at rest in a phase that doesn't
    // show it is drawn with alpha 0.
    tint.setAlphaF(float(ink.alphaF() * waveformOpacity()));
    d->waveform->setFrame(frame, tint);

    // Once the change has settled, or if there was none yet, the symbol is set as it is, without
    // the cost of blending.
    if (p >= 1 || d->previousSymbol.isNull()) {
        d->symbol->setPixmap(QPixmap::fromImage(d->symbolImage));
        return;
    }
    // The old symbol shrinks away as the new one grows in its place.
    QImage both(d->symbolImage.size(), QImage::Format_ARGB32_Premultiplied);
    both.setDevicePixelRatio(d->symbolImage.devicePixelRatio());
    // A new QImage has undefined pixels; without the fill they would show through behind the
    // symbols.
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = both.deviceIndependentSize();
    // Draws the image scaled about the centre: at scale 0.5 in a place 20 points wide it is 10
    // wide and starts at 5.
    const auto drawScaled = [&](const QImage& image, double scale, double opacity) {
        painter.setOpacity(opacity);
        const QSizeF scaled = size * scale;
        painter.drawImage(
            QRectF(QPointF((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled), image);
    };
    // At progress 0.2 the old symbol has scale 0.9 and opacity 0.8, the new one 0.6 and 0.2. They
    // meet at scale 0.75 and opacity 0.5 halfway, and the old one is gone when it reaches half its
    // size.
    drawScaled(d->previousSymbol, 1 - 0.5 * p, 1 - p);
    drawScaled(d->symbolImage, 0.5 + 0.5 * p, p);
    // The painter has to be finished with the image before the image becomes a pixmap.
    painter.end();
    d->symbol->setPixmap(QPixmap::fromImage(both));
}

// Goes in a straight line from the opacity at the start of the change to the resting one of the
// present phase. Between listening and rewriting both ends are 1, so a settled waveform doesn't
// flicker.
double EditByVoicePanelView::waveformOpacity() const {
    const double p = std::clamp(d->phaseChange->value(), 0.0, 1.0);
    return d->previousWaveformOpacity + (restingWaveformOpacity(d->content) - d->previousWaveformOpacity) * p;
}

// Only stored: it counts for animations started from now on, and one already running goes on as it
// began.
void EditByVoicePanelView::setReducesMotion(bool reduces) { d->reducesMotion = reduces; }

void EditByVoicePanelView::setReducesTransparency(bool reduces) {
    d->card->reduceTransparency = reduces;
    d->card->update();
}

void EditByVoicePanelView::setIncreasesContrast(bool increases) {
    d->increasesContrast = increases;
    d->card->increaseContrast = increases;
    d->card->update();
    // Starts from the label's present palette and replaces one colour, so the other entries are
    // kept.
    QPalette quiet = d->status->palette();
    quiet.setColor(QPalette::WindowText, quietInk(increases));
    d->status->setPalette(quiet);
}

QColor EditByVoicePanelView::statusInk() const { return d->status->palette().color(QPalette::WindowText); }

// Changes only the pose: the widget is neither shown nor hidden here, which is left to the caller.
// Arriving and leaving use different motions.
void EditByVoicePanelView::setShown(bool shown) {
    d->shown->animateTo(shown ? 1 : 0,
                        shown ? PillMotion::appear(d->reducesMotion) : PillMotion::snap(d->reducesMotion));
}

void EditByVoicePanelView::setShownAtOnce(bool shown) {
    d->shown->set(shown ? 1 : 0);
    // Sets the pose directly, so it is right on return whether or not setting the value reported a
    // change.
    d->effect->setPose(EditByVoiceCardPose::at(d->shown->value()));
}

DrawnPose EditByVoicePanelView::pose() const { return d->effect->pose(); }
bool EditByVoicePanelView::isAnimatingForTesting() const {
    return d->shown->isAnimating() || d->phaseChange->isAnimating();
}
void EditByVoicePanelView::finishForTesting() {
    d->shown->finish();
    d->phaseChange->finish();
}

void EditByVoicePanelView::seekForTesting(double seconds) {
    d->shown->seekForTesting(seconds);
    d->phaseChange->seekForTesting(seconds);
}

QSize EditByVoicePanelView::sizeHint() const { return layout() ? layout()->sizeHint() : QWidget::sizeHint(); }

// In the view's coordinates, and without the pose: a card that is shrunk or lowered by the effect
// still reports its resting place.
QRect EditByVoicePanelView::cardRect() const { return d->card->geometry(); }

double EditByVoicePanelView::cornerRadius() const { return d->card->cornerRadius(); }

QRegion EditByVoicePanelView::drawnRegion() const {
    const QRectF card = cardRect();
    if (card.isEmpty()) return {};
    // A pixel over the edge all round keeps the antialiased rim.
    const QRectF outline = card.adjusted(-1, -1, 1, 1);
    // The radius grows by the same pixel as the rectangle, so the larger outline runs parallel to
    // the card's edge at the corners too.
    const QPainterPath path = PillSurfacePainter::outline(outline, cornerRadius() + 1);
    QRegion region;
    // A region is made of whole pixels, so each polygon's points are rounded before the parts are
    // joined.
    for (const QPolygonF& polygon : path.toFillPolygons()) region += QRegion(polygon.toPolygon());
    return region;
}

void EditByVoicePanelView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Reports real changes of size only, and the size includes the margin around the card. The
    // constructor already lays the view out, so a callback set later hears nothing of the size it
    // had by then.
    if (d->onSizeChange && event->size() != event->oldSize()) d->onSizeChange(event->size());
}

} // namespace quillotte
