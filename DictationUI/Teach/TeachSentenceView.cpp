/*
 * Builds a reading column out of child widgets and paints a segmented progress strip; the two
 * widgets share nothing but the metrics and colour tokens. The column holds no copy of the
 * session's state: a change to one of the four observed values makes it read the session afresh
 * and push the result into its children. The eyebrow stands outside that path and changes only
 * when the host sets it. The strip works from the words and done count it was built with, and
 * derives its geometry and colours anew at each paint.
 */
#include "DictationUI/Teach/TeachSentenceView.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Teach/TeachMetrics.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TakeStripView.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/VoiceHairline.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace quillotte {

namespace {
TakeStripView::Content stripOf(const TeachSession& session) {
    TakeStripView::Content content;
    content.count = session.count();
    content.peaks = session.peaks.get();
    content.outcomes = session.outcomes.get();
    content.current = session.index.get();
    content.label = session.stripAccessibilityText();
    return content;
}
} // namespace

TeachSentenceView::TeachSentenceView(std::shared_ptr<TeachSession> session, std::string eyebrow, QWidget* meter,
                                     QWidget* controls, QWidget* parent)
    : QWidget(parent), session_(std::move(session)), eyebrow_(std::move(eyebrow)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(TeachMetrics::columnSpacing));
    // The session parameter was moved into the member and is null by now, so the body must read
    // session_.
    strip_ = new TakeStripView(stripOf(*session_), EditorialColors::color(ColorToken::brandGraphic), this);
    column->addWidget(strip_);
    eyebrowText_ =
        new TextBlock(QString::fromStdString(eyebrow_), TeachLayout::twoLineEyebrowStyle(environment_), this);
    column->addWidget(eyebrowText_);
    TextStyle sentence = EditorialStyles::system(TeachMetrics::sentenceSize);
    sentence.lineSpacing = 12;
    sentence_ = new TextBlock(this);
    markSingleElement(*sentence_, QAccessible::StaticText);
    sentence_->setStyle(sentence);
    sentence_->setObjectName(QStringLiteral("teach.session.sentence"));
    column->addWidget(sentence_);
    auto* row = new QWidget(this);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(int(TeachMetrics::rowSpacing));
    guide_ = new GuideView(44, session_->guideExpression(), GuideSoundSide::trailing, std::nullopt,
                           GuideView::defaultSeed, false, row);
    rowLayout->addWidget(guide_, 0, Qt::AlignVCenter);
    // The meter may be null; otherwise adding it to the layout makes it a child of the row, and
    // its stretch of 1 gives it the width the guide leaves.
    if (meter) rowLayout->addWidget(meter, 1, Qt::AlignVCenter);
    column->addWidget(row);
    column->addWidget(new VoiceHairline(this));
    if (controls) column->addWidget(controls);

    // Generic because the observed values differ in type; the value passed is ignored, since
    // refresh() reads everything from the session. The callbacks hold a bare this, so their
    // subscriptions are kept in the last member, which is destroyed before session_ and the other
    // fields.
    const auto follow = [this](const auto&) { refresh(); };
    subscriptions_.push_back(session_->index.subscribe(follow));
    subscriptions_.push_back(session_->phase.subscribe(follow));
    subscriptions_.push_back(session_->outcomes.subscribe(follow));
    subscriptions_.push_back(session_->peaks.subscribe(follow));
    // The sentence block has no text until this call.
    refresh();
}

TeachSentenceView::~TeachSentenceView() = default;

void TeachSentenceView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    eyebrowText_->setStyle(TeachLayout::twoLineEyebrowStyle(environment_));
}

QString TeachSentenceView::sentenceText() const { return sentence_->text(); }

void TeachSentenceView::setEyebrow(const std::string& eyebrow) {
    eyebrow_ = eyebrow;
    eyebrowText_->setText(QString::fromStdString(eyebrow_));
}

// Safe to repeat and independent of which value changed. With no current sentence the block is
// hidden and its text emptied, so the previous sentence does not linger.
void TeachSentenceView::refresh() {
    strip_->setContent(stripOf(*session_));
    const auto current = session_->current();
    sentence_->setVisible(current.has_value());
    sentence_->setText(current ? QString::fromStdString(current->text) : QString());
    guide_->setExpression(session_->guideExpression());
}

VoiceSetStripView::VoiceSetStripView(std::vector<std::int64_t> words, std::int64_t done, std::string label,
                                     QWidget* parent)
    : QWidget(parent), words_(std::move(words)), done_(done) {
    setObjectName(QStringLiteral("voice.set.strip"));
    setAccessibleName(QString::fromStdString(label));
    setFixedHeight(int(TeachMetrics::barWidth));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VoiceSetStripView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    update();
}

// For words {3, 5}, a width of 84 and a gap of 4, the share is 80 and the widths are 30 and 50;
// the second segment then starts at 34 and ends at 84.
std::vector<double> VoiceSetStripView::segmentWidths(const std::vector<std::int64_t>& words, double width) {
    const auto n = static_cast<double>(words.size());
    // The inner floor keeps an empty list from counting minus one gap; the outer one gives zero
    // widths, not negative ones, when the gaps alone exceed the width.
    const double share = std::max(0.0, width - TeachMetrics::segmentGap * std::max(n - 1, 0.0));
    const double total = static_cast<double>(std::accumulate(words.begin(), words.end(), std::int64_t{0}));
    std::vector<double> out;
    for (std::int64_t w : words) out.push_back(total > 0 ? share * static_cast<double>(w) / total : 0);
    return out;
}

void VoiceSetStripView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    double x = 0;
    const std::vector<double> widths = segmentWidths(words_, width());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const auto index = static_cast<std::int64_t>(i);
        // With done_ at 2, segments 0 and 1 are done and 2 is current; once done_ reaches the
        // count, no segment is current.
        const ColorToken token = index < done_    ? ColorToken::brandGraphic
                                 : index == done_ ? ColorToken::brandFill
                                                  : ColorToken::quaternaryLabel;
        painter.setBrush(Painting::resolve(token, environment_));
        // A capsule with continuous corners.
        const double height = TeachMetrics::barWidth;
        // A segment without width is not drawn, but x still moves on by its gap, matching the gaps
        // segmentWidths() set aside.
        if (widths[i] > 0) painter.drawPath(RoundedShapes::continuous(QRectF(x, 0, widths[i], height), height / 2));
        x += widths[i] + TeachMetrics::segmentGap;
    }
}

} // namespace quillotte
