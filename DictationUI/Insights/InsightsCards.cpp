/*
 * Builds the widgets of the insights display from summary values: figure cards, personal-best
 * tiles, corrected-word chips, all-time rows and a weekly correction chart. The builder functions
 * put the numbers into text as they run, so a widget shows the values it was built with and new
 * data needs new widgets. Wording comes mostly from InsightsWording and looks from
 * EditorialStyles. Cards and rows of figures pass through speakAs, which gives them one spoken
 * sentence, while the chart exposes its points one by one. Small local widgets do the custom
 * painting.
 */
#include "DictationUI/Insights/InsightsCards.h"

#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationCore/Insights/Support/Rounding.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"
#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/Charts/HalfRingGauge.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Insights/AppUsageListView.h"
#include "DictationUI/Insights/CapsuleFlowLayout.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quillotte::InsightsCards {

using EditorialType::footerFontSize;
using EditorialType::quietInkOpacity;
using Fonts::systemFont;
using Painting::primary;
using Painting::resolve;

namespace {

// Reads the bytes as UTF-8, so text built here as std::string has to be UTF-8 too.
QString q(const std::string& text) { return QString::fromStdString(text); }

TextBlock* text(const QString& value, const TextStyle& style) { return new TextBlock(value, style); }

EditorialCard* plainCard() {
    return new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
}

// One accessibility element for the whole card: its texts and drawings are
// not read on their own.
void speakAs(QWidget* widget, const QString& label) {
    markSingleElement(*widget, QAccessible::StaticText);
    widget->setAccessibleName(label);
    // There is nothing to operate in such a widget, so keyboard focus passes it by.
    widget->setFocusPolicy(Qt::NoFocus);
}

std::string grouped(std::int64_t value, const ViewEnvironment& e) { return InsightsWording::grouped(value, e.locale); }

// The line of the weekly correction rate: one point a week, in percent,
// each at its week's place in time. Each point is an accessibility element
// of its own, named by its week and its rate.
class AccuracyChart final : public QWidget {
public:
    // Each point must carry a rate: this constructor, topValue, tickStep and positions all
    // dereference wordErrorRate without a check. accuracy() drops the weeks without one before it
    // builds the chart. The points must also be in week order, because positions() takes the first
    // and last as the ends of the axis.
    AccuracyChart(std::vector<WeeklyAccuracy> points, const ViewEnvironment& environment)
        : points_(std::move(points)), environment_(environment) {
        setObjectName("accuracyChart");
        setFixedHeight(140);
        setMinimumWidth(200);
        setAccessibleName(QStringLiteral("Word error rate by week"));
        for (const WeeklyAccuracy& point : points_) {
            auto* mark = new QWidget(this);
            mark->setObjectName("accuracyMark");
            // The marks paint nothing themselves; they are child widgets that give the painted
            // dots a place and a name for accessibility. They lie over the dots, so they let mouse
            // events through to the chart.
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The rate is a fraction, spoken as a rounded percentage: 0.124 becomes "12 percent".
            mark->setAccessibleName(q("Week of " + InsightsWording::longDayLabel(point.weekStart, environment.locale) +
                                      ", " + std::to_string(roundHalfAwayFromZero(*point.wordErrorRate * 100)) +
                                      " percent"));
            marks_.push_back(mark);
        }
    }

protected:
    // marks_ and positions() both follow the order of points_ and have its length, so one index
    // serves both. Each mark is an 8 by 8 box centred on its dot, widened to whole pixels. The
    // same positions() feeds the painting, which keeps the marks and the dots together after a
    // resize.
    void resizeEvent(QResizeEvent*) override {
        const auto at = positions();
        for (std::size_t i = 0; i < marks_.size(); ++i)
            marks_[i]->setGeometry(QRectF(at[i] - QPointF(4, 4), QSizeF(8, 8)).toAlignedRect());
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF area = plotArea();
        const double top = topValue();
        p.setFont(systemFont(10));
        const QColor quiet = primary(environment_, 0.5);
        // The usual chart axes: the values' plain numbers on the trailing edge,
        // the weeks' dates along the bottom.
        const double step = tickStep();
        // The value is computed afresh as i * step, so no rounding error builds up, and the small
        // tolerance keeps the top line from being lost to one. With a highest rate of 22 percent
        // the step is 10 and the top 30, which gives lines at 0, 10, 20 and 30.
        for (int i = 0; i * step <= top + 1e-9; ++i) {
            const double value = i * step;
            const double y = area.bottom() - area.height() * value / top;
            p.setPen(QPen(primary(environment_, 0.12), 1));
            p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            p.setPen(quiet);
            // The number is centred on its line in a box 16 high. plotArea() leaves 30 at the
            // right, of which 4 are the gap and 26 are for the text.
            p.drawText(QRectF(area.right() + 4, y - 8, width() - area.right() - 4, 16),
                       Qt::AlignLeft | Qt::AlignVCenter, QString::number(value, 'f', 0));
        }
        const auto at = positions();
        const QFontMetricsF dateMetrics(p.font());
        // Far enough to the left that the first date is never skipped.
        double lastEnd = -1e9;
        for (std::size_t i = 0; i < at.size(); ++i) {
            const QString date = q(InsightsWording::shortDayLabel(points_[i].weekStart, environment_.locale));
            const double w = dateMetrics.horizontalAdvance(date);
            // A date is centred under its point but pushed inwards at the widget's edges. The
            // inner max keeps the upper bound from falling below 0 when the text is wider than the
            // widget, since std::clamp requires ordered bounds.
            const double left = std::clamp(at[i].x() - w / 2, 0.0, std::max(0.0, double(width()) - w));
            // A date that would come within 6 of the last one drawn is left out, so in a narrow
            // chart the earlier of two crowded dates wins. lastEnd moves only when a date is
            // drawn; the point itself is still plotted.
            if (left < lastEnd + 6) continue;
            p.drawText(QRectF(left, area.bottom() + 3, w + 1, 14), Qt::AlignLeft | Qt::AlignTop, date);
            lastEnd = left + w;
        }
        QPainterPath line;
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (i == 0)
                line.moveTo(at[i]);
            else
                line.lineTo(at[i]);
        }
        const QColor tint = resolve(ColorToken::brandGraphic, environment_);
        p.setPen(QPen(tint, 2));
        // The line is drawn without a brush, because a brush would fill the area between the path
        // and its closing chord. The brush is set afterwards for the dots, which are painted last
        // and so cover the line.
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        p.setBrush(tint);
        for (const QPointF& point : at) p.drawEllipse(point, 2.5, 2.5);
    }

private:
    // The margins hold the axis texts: 30 at the right for the values and 18 at the bottom for the
    // dates. In the fixed height of 140 this leaves 114 for the plot.
    QRectF plotArea() const { return QRectF(rect()).adjusted(8, 8, -30, -18); }
    // The highest rate in percent, rounded up to a whole number of steps, so the uppermost grid
    // line falls on the top edge of the plot. It is at least one step: if all rates are 0 the
    // result is 5, and the divisions by top in paintEvent and positions() never divide by zero.
    double topValue() const {
        double top = 0;
        for (const auto& point : points_) top = std::max(top, *point.wordErrorRate * 100);
        const double step = tickStep(top);
        return std::max(step, std::ceil(top / step) * step);
    }
    // Round numbers, at most four steps up to the top.
    double tickStep() const {
        double top = 0;
        for (const auto& point : points_) top = std::max(top, *point.wordErrorRate * 100);
        return tickStep(top);
    }
    // Takes the first step that reaches the top in four or fewer: 18 gives 5, since 18 / 5 rounds
    // up to 4, while 22 needs five steps of 5 and so gives 10. A top of 90 gives 25.
    static double tickStep(double top) {
        for (const double step : {5.0, 10.0, 20.0, 25.0})
            if (std::ceil(top / step) <= 4) return step;
        // Reached only above 100 percent. The step grows by 25 for each hundred begun: a top of
        // 130 gives a step of 50 and an axis up to 150.
        return 25.0 * std::ceil(top / 100);
    }
    // Across by the days from the first week, so that weeks without a rate
    // leave their gap; up by the rate.
    std::vector<QPointF> positions() const {
        const QRectF area = plotArea();
        const double top = topValue();
        std::vector<QPointF> at;
        if (points_.empty()) return at;
        const Calendar& calendar = dayWalkCalendar();
        const double span = double(points_.front().weekStart.daysBetween(points_.back().weekStart, calendar));
        for (const WeeklyAccuracy& point : points_) {
            const double days = double(points_.front().weekStart.daysBetween(point.weekStart, calendar));
            // Weeks starting on days 0, 7 and 21 stand at 0, a third and the whole of the width. A
            // single week has a span of 0, which would divide by zero, so its point goes to the
            // middle.
            const double x = span <= 0 ? area.center().x() : area.left() + area.width() * days / span;
            at.emplace_back(x, area.bottom() - area.height() * (*point.wordErrorRate * 100) / top);
        }
        return at;
    }

    std::vector<WeeklyAccuracy> points_;
    std::vector<QWidget*> marks_;
    ViewEnvironment environment_;
};

// A personal-best tile's ground: the shared 10-point continuous shape in the
// quinary fill.
class BestTile final : public QWidget {
public:
    explicit BestTile(const ViewEnvironment& environment) : environment_(environment) { setObjectName("bestTile"); }

protected:
    // The shape is filled without an outline, and the tile's child texts are drawn over it.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(RoundedShapes::continuous10(QRectF(rect())), resolve(ColorToken::quinaryFill, environment_));
    }

private:
    ViewEnvironment environment_;
};

// The label, a flexible space and the value, on their first text baselines.
QWidget* figureRow(const QString& label, const QString& value, const ViewEnvironment& e) {
    auto* row = new FirstBaselineRow(8);
    row->setObjectName("figureRow");
    FirstBaselineRow::Item name;
    name.widget = text(label, EditorialStyles::footnote(e));
    row->addItem(std::move(name));
    // The spacer takes up the free width, which pushes the value to the trailing edge.
    row->addSpacer(0, 0);
    TextStyle style = EditorialStyles::rowTitle(e);
    style.tabularDigits = true;
    FirstBaselineRow::Item figure;
    figure.widget = text(value, style);
    figure.priority = 1;
    row->addItem(std::move(figure));
    // The row is read as one phrase, such as "Words: 350", and not as two separate texts.
    speakAs(row, label + ": " + value);
    return row;
}

// A symbol drawn at the size that stands beside text of `pointSize` points.
class SymbolMark final : public QWidget {
public:
    SymbolMark(std::string symbol, double pointSize, const ViewEnvironment& environment)
        : symbol_(std::move(symbol)), environment_(environment) {
        // The label beside it is read; the symbol only illustrates it.
        hideFromAccessibility(*this);
        // The parameter was moved from in the initialiser list, so the name is built from the
        // member.
        setObjectName(q("symbol:" + symbol_));
        setFixedSize(SymbolImage::sizeFor(pointSize).toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        SymbolImage::paint(p, QRectF(rect()), symbol_,
                           primary(environment_, quietInkOpacity(environment_.increaseContrast)));
    }

private:
    std::string symbol_;
    ViewEnvironment environment_;
};

} // namespace

// The mark takes its size from the text style, so symbol and text grow together. The box is
// returned without a parent; a layout that has one takes it over when the box is added.
QWidget* symbolLabel(const std::string& symbol, const QString& value, const TextStyle& style,
                     const ViewEnvironment& e) {
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto* mark = new SymbolMark(symbol, style.size, e);
    // The mark stands centred on the text's first line.
    const QFontMetricsF metrics(Painting::font(style));
    auto* markColumn = new QVBoxLayout;
    markColumn->setContentsMargins(0, std::max(0, int(std::round((metrics.height() - mark->height()) / 2))), 0, 0);
    markColumn->addWidget(mark);
    markColumn->addStretch(1);
    h->addLayout(markColumn);
    h->addWidget(text(value, style), 1);
    return box;
}

// The missing-speed sentence is the same as the one speedCard shows, so the two need to change
// together.
QString speedSpokenLabel(std::optional<double> median, std::optional<std::string> line, std::string_view locale) {
    return q("Words a minute, " + InsightsWording::speedFigureText(median, locale) + ". " +
             line.value_or("No speed measured yet."));
}

// With "Best day", "950", "words" and "3 May" this gives "Best day, 950 words, 3 May". The detail
// is spoken only beside a figure, the same condition under which personalBests shows it.
QString bestsTileSpokenLabel(const QString& title, std::optional<QString> figure, const QString& unit,
                             std::optional<QString> detail) {
    QString label = title + ", " + figure.value_or(QStringLiteral("none yet")) + " " + unit;
    if (figure && detail) label += ", " + *detail;
    return label;
}

// A count of 1 is spoken as "corrected once", a count of 3 as "corrected 3 times".
QString chipSpokenLabel(const WordCount& word) {
    return q(word.word) + ", corrected " +
           (word.count == 1 ? QStringLiteral("once") : QString::number(word.count) + " times");
}

QWidget* speedCard(std::optional<double> median, std::int64_t typingBaseline, std::optional<std::string> line,
                   const ViewEnvironment& e) {
    auto* card = plainCard();
    card->contentLayout()->setSpacing(8);
    // Both fractions use one scale on which 200 words a minute is full, so they can be compared on
    // the gauge: 150 gives 0.75 and a typing baseline of 40 gives 0.2. Faster speeds stop at 1,
    // and a missing median counts as 0.
    auto* gauge = new HalfRingGauge(std::clamp(median.value_or(0) / 200.0, 0.0, 1.0),
                                    std::clamp(double(typingBaseline) / 200.0, 0.0, 1.0), 9,
                                    EditorialColors::color(ColorToken::brandGraphic), GoalRingView::defaultTrack());
    gauge->setFixedWidth(150);
    // The figure stands over the gauge's opening: bottom-aligned with it,
    // then drawn 4 points lower, where the layout leaves it.
    auto* gaugeBox = new QWidget;
    auto* stack = new QGridLayout(gaugeBox);
    stack->setContentsMargins(0, 0, 0, 0);
    // Gauge and figure share one grid cell, which is what lets them overlap. The figure is added
    // second and so lies on top. Both are 150 wide and aligned left, so the centred text stands in
    // the middle of the gauge.
    stack->addWidget(gauge, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    auto* figure = text(q(InsightsWording::speedFigureText(median, e.locale)), EditorialStyles::figure(e));
    figure->setObjectName("speedFigure");
    figure->setFixedWidth(150);
    figure->setAlignment(Qt::AlignHCenter);
    figure->setContentsMargins(0, 0, 0, 0);
    figure->setDrawingOffset(QPointF(0, 4));
    stack->addWidget(figure, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    gaugeBox->setMinimumHeight(90);
    card->addContent(gaugeBox);
    card->addContent(text(QStringLiteral("Words a minute"), EditorialStyles::label(e)));
    card->addContent(text(q(line.value_or("No speed measured yet.")), EditorialStyles::footerText(e)));
    card->contentLayout()->addStretch(1);
    speakAs(card, speedSpokenLabel(median, line, e.locale));
    card->setObjectName("speedCard");
    return card;
}

QWidget* totalWordsCard(const InsightsSnapshot& s, const ViewEnvironment& e) {
    auto* card = plainCard();
    card->contentLayout()->setSpacing(8);
    card->contentLayout()->addSpacing(34);
    // A very long total stays on one line and may shrink to 70 percent, so it does not wrap and
    // make the card taller.
    TextStyle figure = EditorialStyles::figure(e);
    figure.lineLimit = 1;
    figure.minimumScale = 0.7;
    auto* total = text(q(grouped(s.totalWords, e)), figure);
    total->setObjectName("totalWordsFigure");
    card->addContent(total);
    card->addContent(text(QStringLiteral("Total words dictated"), EditorialStyles::label(e)));
    const std::string detail =
        InsightsWording::totalWordsDetailLine(s.monthly, s.equivalent, s.totalDictations, e.locale);
    card->addContent(text(q(detail), EditorialStyles::footerText(e)));
    card->contentLayout()->addStretch(1);
    // The spoken sentence uses the same total and detail as the visible texts, but starts with the
    // name of the figure.
    speakAs(card, q("Total words dictated, " + grouped(s.totalWords, e) + ". " + detail));
    card->setObjectName("totalWordsCard");
    return card;
}

QWidget* fixesCard(const FixesMade& fixes, const ViewEnvironment& e) {
    auto* card = plainCard();
    card->contentLayout()->setSpacing(8);
    card->contentLayout()->addSpacing(34);
    // Edits by hand and dictionary replacements are counted together. The "Words you changed" row
    // in allTime() adds the same two numbers, so a change to one sum has to be made in the other
    // as well.
    const std::int64_t total = fixes.wordsCorrected + fixes.dictionaryFixes;
    auto* figure = text(q(grouped(total, e)), EditorialStyles::figure(e));
    figure->setObjectName("fixesFigure");
    card->addContent(figure);
    card->addContent(text(QStringLiteral("Fixes made"), EditorialStyles::label(e)));
    const std::string detail = InsightsWording::fixesDetailLine(fixes.wordsCorrected, fixes.dictionaryFixes, e.locale);
    card->addContent(
        text(q(total == 0 ? std::string("Nothing to fix so far.") : detail), EditorialStyles::footerText(e)));
    card->contentLayout()->addStretch(1);
    speakAs(card, q("Fixes made, " + grouped(total, e) + ". " + detail));
    card->setObjectName("fixesCard");
    return card;
}

// This card does not go through speakAs: its content can hold elements with names of their own,
// such as the chart's points or the figure rows, and a single label for the card would replace
// them.
QWidget* titledCard(const QString& title, QWidget* content, const ViewEnvironment& e) {
    auto* card = plainCard();
    card->contentLayout()->setSpacing(16);
    card->addContent(text(title, EditorialStyles::sectionTitle(e)));
    card->addContent(content);
    card->contentLayout()->addStretch(1);
    return card;
}

QWidget* appUsageList(const std::vector<AppUsageRow>& rows, const ViewEnvironment& e) {
    auto* list = new AppUsageListView(rows);
    list->setEnvironment(e);
    return list;
}

QWidget* personalBests(const InsightsFacts& facts, const ViewEnvironment& e) {
    auto* box = new QWidget;
    box->setObjectName("personalBests");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    auto* grid = new QWidget;
    // Columns are at least 200 wide with 16 between them, so a second column needs a width of 416.
    auto* layout = new AdaptiveGridLayout(200, 16, grid);
    struct Tile {
        QString title;
        std::optional<QString> figure;
        QString unit;
        std::optional<QString> detail;
    };
    const PersonalBests& b = facts.bests;
    // The order here is the order on screen. A missing best leaves both figure and detail empty
    // but still gets its tile, so the grid keeps four tiles from the first day on.
    std::vector<Tile> tiles;
    tiles.push_back(
        {"Best day", b.bestDay ? std::optional(q(grouped(b.bestDay->words, e))) : std::nullopt, "words",
         b.bestDay ? std::optional(q(InsightsWording::shortDayLabel(b.bestDay->day, e.locale))) : std::nullopt});
    tiles.push_back(
        {"Best week", b.bestWeek ? std::optional(q(grouped(b.bestWeek->words, e))) : std::nullopt, "words",
         b.bestWeek ? std::optional(q("week of " + InsightsWording::shortDayLabel(b.bestWeek->weekStart, e.locale)))
                    : std::nullopt});
    tiles.push_back(
        {"Fastest", b.fastest ? std::optional(q(grouped(b.fastest->wordsPerMinute, e))) : std::nullopt, "a minute",
         b.fastest ? std::optional(q(InsightsWording::shortDayLabel(b.fastest->day, e.locale))) : std::nullopt});
    const auto next = InsightsWording::nextStreakMilestoneLine(facts);
    // A longest streak of 0 counts as no figure and shows a dash. The next milestone may exist
    // even then, but as a detail it stays hidden until there is a figure.
    tiles.push_back({"Longest streak",
                     facts.streak.longest > 0 ? std::optional(q(grouped(facts.streak.longest, e))) : std::nullopt,
                     facts.streak.longest == 1 ? "day" : "days", next ? std::optional(q(*next)) : std::nullopt});
    for (const Tile& tile : tiles) {
        auto* w = new BestTile(e);
        auto* t = new QVBoxLayout(w);
        t->setContentsMargins(16, 16, 16, 16);
        t->setSpacing(4);
        TextStyle figure = EditorialStyles::figure(e);
        figure.tabularDigits = true;
        figure.lineLimit = 1;
        figure.minimumScale = 0.7;
        auto* f = text(tile.figure.value_or(QStringLiteral("\u2014")), figure);
        f->setAlignment(Qt::AlignHCenter);
        t->addWidget(f);
        // The unit comes before the title, so the line reads on from the figure above it: "950",
        // then "words · Best day".
        auto* unit = text(tile.unit + QStringLiteral("  \u00b7  ") + tile.title, EditorialStyles::label(e));
        unit->setAlignment(Qt::AlignHCenter);
        t->addWidget(unit);
        if (tile.figure && tile.detail) {
            TextStyle d = EditorialStyles::quietText(11, e);
            d.lineLimit = 2;
            auto* detail = text(*tile.detail, d);
            detail->setAlignment(Qt::AlignHCenter);
            t->addWidget(detail);
        }
        t->addStretch(1);
        // All values are passed on as they are; bestsTileSpokenLabel decides itself whether the
        // detail is spoken.
        speakAs(w, bestsTileSpokenLabel(tile.title, tile.figure, tile.unit, tile.detail));
        layout->addWidget(w);
    }
    v->addWidget(grid);
    if (facts.isFirstDay())
        // The streak is judged against the goal in force now, so a new goal can shorten it:
        // the footnote promises nothing the figures can take back.
        v->addWidget(text(QStringLiteral("Your bests appear after your first dictation. The longest streak counts the "
                                         "days that meet your current goal."),
                          EditorialStyles::footerText(e)));
    return box;
}

QWidget* correctedWords(const std::vector<WordCount>& words, const std::string& editChord, const ViewEnvironment& e) {
    auto* box = new QWidget;
    box->setObjectName("correctedWords");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    // The chips container and its flow layout are made only when there are words. The explanation
    // at the end follows in both cases.
    if (words.empty()) {
        v->addWidget(text(q(InsightsWording::correctedWordsEmptySentence(editChord)), EditorialStyles::footerText(e)));
    } else {
        auto* chips = new QWidget;
        auto* flow = new CapsuleFlowLayout(8, 8, chips);
        for (const WordCount& word : words) flow->addWidget(new CorrectedWordChip(word, e));
        v->addWidget(chips);
    }
    v->addWidget(text(QStringLiteral("Words you fixed after dictating, counted from your edits. Add the right spelling "
                                     "to your dictionary and they stop needing a fix."),
                      EditorialStyles::footerText(e)));
    return box;
}

// Figures that may be missing are handled in two ways: speed and saved time keep their row and
// show a dash, while busiest hour and most used word lose the row altogether. The number of rows
// therefore depends on the snapshot.
QWidget* allTime(const InsightsSnapshot& s, const ViewEnvironment& e) {
    auto* box = new QWidget;
    box->setObjectName("allTime");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(figureRow("Words", q(grouped(s.totalWords, e)), e));
    v->addWidget(figureRow("Dictations", q(grouped(s.totalDictations, e)), e));
    // The median is rounded before it is grouped, since grouped() takes whole numbers.
    v->addWidget(figureRow("Words a minute",
                           s.medianWordsPerMinute ? q(grouped(roundHalfAwayFromZero(*s.medianWordsPerMinute), e))
                                                  : QStringLiteral("\u2014"),
                           e));
    const auto saved = InsightsWording::timeSavedText(s.timeSaved);
    v->addWidget(figureRow("Time you did not spend typing", saved ? q(*saved) : QStringLiteral("\u2014"), e));
    if (s.peakHour) v->addWidget(figureRow("Busiest hour", q(InsightsWording::busiestHourText(*s.peakHour)), e));
    if (s.mostUsedWord)
        v->addWidget(figureRow("Most used word",
                               q(s.mostUsedWord->word) + " (" + QString::number(s.mostUsedWord->count) + ")", e));
    v->addWidget(figureRow("Words you changed", q(grouped(s.fixes.wordsCorrected + s.fixes.dictionaryFixes, e)), e));
    return box;
}

QWidget* accuracy(const InsightsSnapshot& s, const ViewEnvironment& e) {
    // Only weeks with a rate go on, in the snapshot's order, which meets the chart's precondition.
    // The dropped weeks still show as wider gaps, because the chart places points by date and not
    // by index.
    std::vector<WeeklyAccuracy> points;
    for (const WeeklyAccuracy& week : s.accuracy)
        if (week.wordErrorRate) points.push_back(week);
    auto* box = new QWidget;
    box->setObjectName("accuracy");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    TextStyle reading = EditorialStyles::readingText(e);
    // This tests the filtered list, so a snapshot whose weeks all lack a rate gets the explanation
    // too. The count in the text tells the user how far they have come.
    if (points.empty()) {
        reading.ink = TextStyle::Ink::quiet;
        reading.inkOpacity = quietInkOpacity(e.increaseContrast);
        v->addWidget(symbolLabel("hourglass",
                                 q("Not enough data yet. A week needs 20 corrected dictations before this line "
                                   "means anything. You have corrected " +
                                   std::to_string(s.correctedSessionCount) + " so far."),
                                 reading, e));
        return box;
    }
    v->addWidget(text(QStringLiteral("How often a word had to be corrected, week by week. Lower is better."),
                      EditorialStyles::readingText(e, true)));
    v->addWidget(new AccuracyChart(points, e));
    return box;
}

} // namespace quillotte::InsightsCards

namespace quillotte {

// The chip lays out the word and its count side by side. The margins leave room for the rounded
// ends that paintEvent draws, and word_ is kept so that shownWord() can ask how the word was cut.
CorrectedWordChip::CorrectedWordChip(const WordCount& word, const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), environment_(environment) {
    setObjectName("correctedWordChip");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(4);
    const double size = EditorialType::footerFontSize(environment.readingScale);
    TextStyle wordStyle = EditorialStyles::system(size, 500);
    wordStyle.lineLimit = 1;
    // A scale of 1 rules out shrinking, so a word that is too long is shortened in the middle at
    // full size, and its beginning and end stay visible.
    wordStyle.minimumScale = 1;
    wordStyle.truncation = TextStyle::Truncation::middle;
    TextStyle countStyle = EditorialStyles::quietText(size, environment);
    countStyle.tabularDigits = true;
    countStyle.lineLimit = 1;
    word_ = new TextBlock(QString::fromStdString(word.word), wordStyle);
    row->addWidget(word_, 0, Qt::AlignVCenter);
    // The count keeps its width; the word gives way first.
    auto* count = new TextBlock(QString::number(word.count), countStyle);
    count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(count, 0, Qt::AlignVCenter);
    // The tooltip holds the whole word, which the chip may show only in part.
    setToolTip(QString::fromStdString(word.word));
    // speakAs lives in the unnamed namespace inside InsightsCards, so it can be reached by this
    // qualified name only within the same source file.
    InsightsCards::speakAs(this, InsightsCards::chipSpokenLabel(word));
}

// Lays the word out again at the block's present width and returns the first line, shortened if
// need be. The answer depends on that width, so it is meaningful only after the chip has been laid
// out. A layout without lines gives an empty string.
QString CorrectedWordChip::shownWord() const {
    const TextBlock::Layout layout = word_->layoutFor(word_->width());
    return layout.lines.empty() ? QString() : layout.lines.front();
}

void CorrectedWordChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on the path, so half of it would fall outside the widget without
    // this inset.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Painting::resolve(EditorialTint::track(), environment_), 1));
    // A radius of half the height makes the ends full half circles: a chip 24 high has an outline
    // 23 high and a radius of 11.5.
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

} // namespace quillotte
