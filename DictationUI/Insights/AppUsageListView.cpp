/*
 * Turns a list of usage rows into one line per application, each with icon, name, bar and
 * percentage. The static functions work out the texts and the bar's width without any widget, and
 * the constructor and UsageBar use them. Colours that depend on the environment are settled in
 * setEnvironment, which the constructor calls once itself and which passes the environment on to
 * the bars.
 */
#include "DictationUI/Insights/AppUsageListView.h"

#include "DictationCore/Insights/Support/Rounding.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

// The share as a capsule over the quiet track: a share of 0 still shows a
// stub, in the track's colour.
class UsageBar final : public QWidget, public EnvironmentAware {
public:
    explicit UsageBar(double share) : share_(share) {
        setObjectName("usageBar");
        // The height is fixed and the width expands, so only the length of a bar depends on the
        // space in the row.
        setFixedHeight(AppUsageListView::barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setEnvironment(const ViewEnvironment& environment) override {
        environment_ = environment;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect());
        // Half the height gives fully round ends: 4 for a bar 8 high.
        const double radius = track.height() / 2;
        const QColor trackColour = Painting::resolve(EditorialTint::track(), environment_);
        p.fillPath(RoundedShapes::continuous(track, radius), trackColour);
        QRectF fill = track;
        // On a track 100 wide a share of 0.42 fills 42, and 0.01 would fill 1 but gets the stub of
        // 2. The cap at the track's width holds back a share above 1, and the stub on a track
        // narrower than it.
        fill.setWidth(std::min(track.width(), AppUsageListView::fillWidth(share_, track.width())));
        p.fillPath(RoundedShapes::continuous(fill, radius),
                   share_ > 0 ? Painting::resolve(ColorToken::brandGraphic, environment_) : trackColour);
    }

private:
    double share_;
    ViewEnvironment environment_;
};

} // namespace

std::string AppUsageListView::percentText(double share) {
    // A share made from counts is not exact in binary (29 of 200 is
    // 0.14499...): the product is first rounded to nine places, so that a
    // true half rounds away from zero.
    const double percent = std::round(share * 100 * 1e9) / 1e9;
    // For 29 of 200 the product is just under 14.5; nine places bring it to 14.5 exactly, and the
    // result is "15%" instead of "14%".
    return std::to_string(roundHalfAwayFromZero(percent)) + "%";
}

std::string AppUsageListView::spokenLabel(const AppUsageRow& row) {
    // Only a count of exactly 1 takes the singular, so 0 reads "0 dictations".
    return row.displayName + ", " + percentText(row.share) + ", " + std::to_string(row.dictationCount) +
           (row.dictationCount == 1 ? " dictation" : " dictations");
}

// There is a lower limit only; the caller that paints keeps the result inside the track.
double AppUsageListView::fillWidth(double share, double barWidth) { return std::max(share * barWidth, barStub); }

AppUsageListView::AppUsageListView(std::vector<AppUsageRow> rows, QWidget* parent)
    : QWidget(parent), rows_(std::move(rows)) {
    setObjectName("appUsageList");
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(rowSpacing);
    if (rows_.empty()) {
        // The empty style is a placeholder: setEnvironment at the end of the constructor gives the
        // text its real one.
        empty_ = new TextBlock(QStringLiteral("No apps recorded yet."), {});
        v->addWidget(empty_);
    }
    // Goes over the member, since the parameter was moved from and no longer holds the rows.
    for (const AppUsageRow& row : rows_) {
        auto* line = new QWidget;
        line->setObjectName("appUsageRow");
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(partSpacing);
        h->addWidget(new AppIconView(QString::fromStdString(row.bundleIdentifier), iconSize), 0, Qt::AlignVCenter);
        TextStyle nameStyle = EditorialStyles::system(13);
        nameStyle.lineLimit = 1;
        auto* name = new TextBlock(QString::fromStdString(row.displayName), nameStyle);
        name->setObjectName("appUsageName");
        // Name and percentage have fixed widths, so the bars start and end at the same place in
        // each row and their lengths can be compared.
        name->setFixedWidth(nameWidth);
        h->addWidget(name, 0, Qt::AlignVCenter);
        auto* bar = new UsageBar(row.share);
        // Kept as EnvironmentAware because UsageBar is known only inside this source file; the
        // layout takes care of its parent.
        bars_.push_back(bar);
        // The only part with a stretch factor, so the bar takes whatever width the others leave.
        h->addWidget(bar, 1, Qt::AlignVCenter);
        TextStyle percentStyle = EditorialStyles::system(13, 600);
        // Digits of equal width keep the right-aligned figures in line from row to row.
        percentStyle.tabularDigits = true;
        percentStyle.lineLimit = 1;
        auto* percent = new TextBlock(QString::fromStdString(percentText(row.share)), percentStyle);
        percent->setObjectName("appUsagePercent");
        percent->setFixedWidth(percentWidth);
        percent->setAlignment(Qt::AlignRight);
        h->addWidget(percent, 0, Qt::AlignVCenter);
        markSingleElement(*line, QAccessible::ListItem);
        line->setAccessibleName(QString::fromStdString(spokenLabel(row)));
        rowViews_.push_back(line);
        v->addWidget(line);
    }
    // A default environment gives the bars and the empty text a usable style before an owner
    // passes the real one.
    setEnvironment({});
}

void AppUsageListView::setEnvironment(const ViewEnvironment& environment) {
    // Only the empty text and the bars depend on the environment; the names and percentages keep
    // the style they were made with.
    if (empty_) empty_->setStyle(EditorialStyles::footerText(environment));
    for (EnvironmentAware* bar : bars_) bar->setEnvironment(environment);
}

} // namespace quillotte
