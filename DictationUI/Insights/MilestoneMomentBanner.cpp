#include "DictationUI/Insights/MilestoneMomentBanner.h"

#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace quillotte {

using EditorialType::footerFontSize;
using EditorialType::quietInkOpacity;
using Fonts::systemFont;
using Painting::primary;
using Painting::resolve;

namespace {

// The round mark with the milestone's symbol.
class MilestoneMark final : public QWidget {
public:
    MilestoneMark(std::string symbol, const ViewEnvironment& e) : symbol_(std::move(symbol)), environment_(e) {
        setFixedSize(44, 44);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = resolve(ColorToken::brandGraphic, environment_);
        QColor disc = tint;
        disc.setAlphaF(0.14f);
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(QRectF(rect()));
        const QSizeF s = SymbolImage::sizeFor(20);
        SymbolImage::paint(p, QRectF(QPointF(22 - s.width() / 2, 22 - s.height() / 2), s), symbol_, tint);
    }

private:
    std::string symbol_;
    ViewEnvironment environment_;
};

} // namespace

MilestoneMomentBanner::MilestoneMomentBanner(Milestone milestone, std::function<void()> onShare,
                                             std::function<void()> onDone, const ViewEnvironment& e, QWidget* parent)
    : QWidget(parent), milestone_(milestone), environment_(e) {
    setObjectName("milestoneMoment");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(16);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(
        new MilestoneMark(milestone.kind == Milestone::Kind::streak ? "flame.fill" : "text.word.spacing", e));
    auto* texts = new QWidget;
    auto* t = new QVBoxLayout(texts);
    t->setContentsMargins(0, 0, 0, 0);
    t->setSpacing(2);
    const std::string title = InsightsWording::milestoneTitle(milestone.kind, milestone.value, e.locale);
    const std::string sentence = InsightsWording::milestoneSentence(milestone.kind, milestone.value, e.locale);
    TextStyle titleStyle = EditorialStyles::sectionTitle(e);
    titleStyle.tabularDigits = true;
    t->addWidget(new TextBlock(QString::fromStdString(title), titleStyle));
    t->addWidget(new TextBlock(QString::fromStdString(sentence), EditorialStyles::footerText(e)));
    texts->setAccessibleName(QString::fromStdString(title + ". " + sentence));
    top->addWidget(texts, 1);
    auto* share = new QuietButton(QStringLiteral("Share"), false, "square.and.arrow.up");
    share->setObjectName("shareMilestone");
    QObject::connect(share, &QAbstractButton::clicked, this, [onShare] {
        if (onShare) onShare();
    });
    share_ = share;
    top->addWidget(share);
    auto* done = new EditorialProminentButton(QStringLiteral("Done"));
    done->setObjectName("milestoneDone");
    done->setShortcut(QKeySequence(Qt::Key_Return));
    QObject::connect(done, &QAbstractButton::clicked, this, [onDone] {
        if (onDone) onDone();
    });
    done_ = done;
    top->addWidget(done);
    v->addLayout(top);
    auto* guideRow = new QHBoxLayout;
    guideRow->addStretch(1);
    guideRow->addWidget(new GuideView(44, GuideExpression::pleased));
    guideRow->addStretch(1);
    v->addLayout(guideRow);
}

void MilestoneMomentBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(path, resolve(ColorToken::quinaryFill, environment_));
    QColor outline = resolve(ColorToken::brandGraphic, environment_);
    outline.setAlphaF(0.35f);
    p.setPen(QPen(outline, 1));
    p.drawPath(path);
}

} // namespace quillotte
