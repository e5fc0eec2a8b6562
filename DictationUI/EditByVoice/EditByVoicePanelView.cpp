#include "DictationUI/EditByVoice/EditByVoicePanelView.h"

#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Pill/PillSurfacePainter.h"
#include "DictationUI/Pill/PillSurfaceStyle.h"
#include "DictationUI/Pill/WaveformView.h"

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

struct EditByVoicePanelView::Private {
    PillAppearance appearance;
    EditByVoicePanelContent content;
    QLabel* symbol = nullptr;
    WaveformView* waveform = nullptr;
    QLabel* preview = nullptr;
    QLabel* status = nullptr;
    QPushButton* revert = nullptr;
    QLabel* fullText = nullptr;
    std::function<void()> onRevert;
    std::function<void(QSize)> onSizeChange;
};

EditByVoicePanelView::EditByVoicePanelView(PillAppearance appearance, QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>()) {
    d->appearance = appearance;
    setAttribute(Qt::WA_TranslucentBackground);
    const QColor ink = PillSurfacePainter::primaryInk();
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ink);
    setPalette(palette);

    auto* outer = new QVBoxLayout(this);
    const int margin = int(M::outerMargin);
    outer->setContentsMargins(margin + int(M::horizontalInset), margin + int(M::verticalInset),
                              margin + int(M::horizontalInset), margin + int(M::verticalInset));
    outer->setSpacing(int(M::stackSpacing));
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto* row = new QHBoxLayout;
    row->setSpacing(int(M::rowSpacing));
    d->symbol = new QLabel(this);
    d->symbol->setAccessibleName({});
    row->addWidget(d->symbol, 0, Qt::AlignVCenter);
    d->waveform = new WaveformView(this);
    row->addWidget(d->waveform, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    d->preview = new QLabel(this);
    d->preview->setFont(Fonts::systemFont(12));
    d->status = new QLabel(this);
    d->status->setFont(Fonts::systemFont(11));
    QPalette quiet = palette;
    QColor quietInk = ink;
    quietInk.setAlphaF(0.62f);
    quiet.setColor(QPalette::WindowText, quietInk);
    d->status->setPalette(quiet);
    texts->addWidget(d->preview);
    texts->addWidget(d->status);
    row->addLayout(texts);
    row->addSpacing(int(M::rowSpacing));
    row->addStretch(1);
    d->revert = new QPushButton(QStringLiteral("Revert"), this);
    d->revert->setFont(Fonts::systemFont(13, QFont::Bold));
    d->revert->setFocusPolicy(Qt::NoFocus);
    connect(d->revert, &QPushButton::clicked, this, [this] {
        if (d->onRevert) d->onRevert();
    });
    row->addWidget(d->revert, 0, Qt::AlignVCenter);
    outer->addLayout(row);

    d->fullText = new QLabel(this);
    d->fullText->setFont(Fonts::systemFont(12));
    d->fullText->setWordWrap(true);
    d->fullText->setMaximumWidth(int(M::fullTextMaxWidth));
    d->fullText->setContentsMargins(8, 8, 8, 8);
    d->fullText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    d->fullText->setAccessibleName(QStringLiteral("The selected text, in full"));
    d->fullText->setStyleSheet(QStringLiteral("QLabel { background: rgba(255,255,255,18); border-radius: 8px; }"));
    outer->addWidget(d->fullText);

    setContent(d->content);
}

EditByVoicePanelView::~EditByVoicePanelView() = default;

const EditByVoicePanelContent& EditByVoicePanelView::content() const { return d->content; }

void EditByVoicePanelView::setOnRevert(std::function<void()> revert) { d->onRevert = std::move(revert); }
void EditByVoicePanelView::setOnSizeChange(std::function<void(QSize)> changed) {
    d->onSizeChange = std::move(changed);
}

void EditByVoicePanelView::setContent(const EditByVoicePanelContent& content) {
    d->content = content;
    const QColor ink = PillSurfacePainter::primaryInk();
    const QSizeF symbolSize = SymbolImage::sizeFor(13);
    const double ratio = devicePixelRatioF();
    QImage image = SymbolImage::render(content.symbolName(), symbolSize, ink, ratio);
    image.setDevicePixelRatio(ratio);
    d->symbol->setPixmap(QPixmap::fromImage(image));
    d->symbol->setFixedSize(symbolSize.toSize());

    WaveformFrame frame;
    frame.buffer = content.waveform;
    frame.isActive = content.waveformIsActive();
    frame.work = content.waveformWork();
    // Hidden, it keeps its place in the row: drawn in no colour.
    d->waveform->setFrame(frame, content.showsWaveform() ? ink : QColor(0, 0, 0, 0));

    d->preview->setVisible(!content.preview.empty());
    d->preview->setText(QString::fromStdString(content.preview));
    d->status->setText(QString::fromStdString(content.statusText));
    d->revert->setVisible(content.canRevert);

    d->fullText->setVisible(content.showsFullText());
    if (content.showsFullText()) {
        // At most six lines: the label is cut to that height.
        const QFontMetrics metrics(d->fullText->font());
        const int lineHeight = metrics.lineSpacing();
        d->fullText->setText(QString::fromStdString(content.selection));
        d->fullText->setMaximumHeight(lineHeight * M::fullTextMaxLines + 16);
    }
    setAccessibleName(QString::fromStdString(content.accessibilityLabel()));
    adjustSize();
    update();
}

QSize EditByVoicePanelView::sizeHint() const { return layout() ? layout()->sizeHint() : QWidget::sizeHint(); }

QRect EditByVoicePanelView::cardRect() const {
    const int margin = int(M::outerMargin);
    return rect().adjusted(margin, margin, -margin, -margin);
}

QRegion EditByVoicePanelView::drawnRegion() const {
    const QRectF card = cardRect();
    if (card.isEmpty()) return {};
    // A pixel over the edge all round keeps the antialiased rim.
    const QRectF outline = card.adjusted(-1, -1, 1, 1);
    const double radius = std::min(outline.width(), outline.height()) / 2;
    QPainterPath path;
    path.addRoundedRect(outline, radius, radius);
    QRegion region;
    for (const QPolygonF& polygon : path.toFillPolygons()) region += QRegion(polygon.toPolygon());
    return region;
}

void EditByVoicePanelView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (d->onSizeChange && event->size() != event->oldSize()) d->onSizeChange(event->size());
}

void EditByVoicePanelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const PillSurfaceStyle style =
        PillSurfaceStyle::make(d->appearance, "editByVoice", false, false, false, devicePixelRatioF());
    const QRectF card = cardRect();
    PillSurfacePainter::paintBackground(painter, card, style);
    PillSurfacePainter::paintOverlay(painter, card, style);
}

} // namespace quillotte
