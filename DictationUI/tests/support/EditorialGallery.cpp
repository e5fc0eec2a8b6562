/*
 * Builds two widget trees that put the app's views on show: a three-column page fed by a
 * SampleHistory, and a sheet of guides in each expression. Both are put together from unparented
 * boxes made by row() and column(), which join the tree when they are added to a layout. The
 * environment is handed down in one pass once a tree is complete, and the window colour is
 * resolved from it last. The page's views may start motions, which finishAnimations() brings to
 * their end state so that a picture can be taken.
 */
#include "DictationUI/tests/support/EditorialGallery.h"

#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationUI/Charts/CategoryBarsView.h"
#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/Charts/HalfRingGauge.h"
#include "DictationUI/Charts/ShareStampButton.h"
#include "DictationUI/Charts/WeekRingStripView.h"
#include "DictationUI/Charts/WeekSparklineView.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/ChangePill.h"
#include "DictationUI/Editorial/DictationRow.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Editorial/EditorialStatStrip.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Heatmap/StreakHeatmapGrid.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/MotionOnce.h"
#include "DictationUI/tests/support/SampleHistory.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillotte::testing {

namespace {

// The views have no meta-object of their own, so they are found by dynamic_cast.
template <class View>
void finishAll(QWidget* root) {
    // findChildren goes down through all descendants, so views nested in rows, columns and cards
    // are reached; the root itself is not tested.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (auto* v = dynamic_cast<View*>(w)) v->finishAnimations();
}

// Lays the widgets out from the left at their own widths: the stretch at the end takes the spare
// room, which would otherwise be shared out between them. The layout makes them children of the
// box, and the box has no parent until the caller adds it somewhere.
QWidget* row(std::initializer_list<QWidget*> widgets, int spacing = 12) {
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(spacing);
    for (QWidget* w : widgets) h->addWidget(w, 0, Qt::AlignVCenter);
    h->addStretch(1);
    return box;
}

// Gives an empty box that the caller fills through layout(). That layout is a QVBoxLayout, which
// the static_casts before addStretch further down rely on; another layout type here would make
// them invalid.
QWidget* column(int spacing) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    return box;
}

// The block has no parent yet, so the caller must add it to a layout or a card, or it is never
// freed.
TextBlock* text(const QString& s, const TextStyle& style) { return new TextBlock(s, style); }

} // namespace

// Builds the page from the top down: header, then three columns side by side, then environment and
// background. The gallery keeps no reference to the history itself; the figures are read from it
// while the views are made.
EditorialGallery::EditorialGallery(const SampleHistory& h, const ViewEnvironment& env, QWidget* parent)
    : QWidget(parent) {
    // Comes before any view is made, because the goal ring and the week rings below are given
    // MotionOnce keys, and what an earlier gallery in the same process did with those keys must
    // not carry over.
    MotionOnce::reset();
    const std::string locale = env.locale;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    EditorialPageLayout layout;
    layout.maximumWidth = 1240;
    layout.topMargin = 16;
    layout.spacing = 16;
    auto* page = new EditorialPage(layout);
    outer->addWidget(page);

    auto* header = column(6);
    header->layout()->addWidget(text("Today", EditorialStyles::pageTitle(env)));
    // The date and the percentage are plain text, not worked out from the history. The date agrees
    // with SampleHistory::today, so a change to that day must be made here as well.
    header->layout()->addWidget(row({text("Thursday 12 March", EditorialStyles::caption(env)),
                                     new ChangePill("+18 % this week", true, EditorialColors::color(ColorToken::brandGraphic), 0.14)}));
    page->addContent(header);

    auto* columns = new QWidget;
    auto* grid = new QHBoxLayout(columns);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    page->addContent(columns);

    // Today: the goal, the week.
    auto* left = column(16);
    auto* today = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill));
    auto* strip = new EditorialStatStrip;
    // One streak record feeds the stat cells, the goal ring and the card title of the middle
    // column, so the numbers on the page agree with each other.
    const auto& streak = h.facts.streak;
    strip->addView(new EditorialStatCell(QString::fromStdString(NumberFormat::grouped(streak.todayTotals.words, locale)), "Words",
                                         QStringLiteral("today")));
    strip->addView(new EditorialStatCell(QString::number(streak.current), "Day streak", QStringLiteral("longest %1").arg(streak.longest)));
    strip->addView(new EditorialStatCell(QString::fromStdString(NumberFormat::grouped(h.facts.totalWords, locale)), "All time"));
    today->addContent(strip);
    auto* goal = column(10);
    auto* ring = new GoalRing(streak.todayFraction(), streak.todayProgress(), false,
                              EditorialColors::color(ColorToken::brandGraphic), std::string(MotionOnce::homeGoalRing));
    // ring_ is a plain pointer for ring() to hand out; the ring belongs to the widget tree,
    // through the row it is put in below.
    ring_ = ring;
    // Fixed values instead of the sample's, so that a full ring stands beside the live one
    // whatever the history holds. With nullopt it gets no MotionOnce key.
    auto* met = new GoalRing(1, 3, true, EditorialColors::color(ColorToken::brandGraphic), std::nullopt);
    auto* week = new WeekSparklineView(h.facts.weekStrip);
    goal->layout()->addWidget(row({ring, met, week}, 20));
    // The callback turns a day into its text as an ISO date, such as 2026-03-12 for the sample's
    // today.
    auto* rings = new WeekRingStripView(h.facts.weekStrip, EditorialColors::color(ColorToken::brandGraphic),
                                        EditorialTint::track(), 24, WeekRingStripModel::FutureStyle::dashedRing,
                                        [](const WeekStripDay& d) { return d.day.isoString(); },
                                        std::string(MotionOnce::insightsWeekRings));
    goal->layout()->addWidget(rings);
    today->addContent(goal);
    left->layout()->addWidget(today);
    auto* actions = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    actions->contentLayout()->setSpacing(12);
    actions->addContent(text("Buttons", EditorialStyles::sectionTitle(env)));
    auto* disabled = new QuietButton("Undo");
    disabled->setEnabled(false);
    actions->addContent(row({new EditorialProminentButton("Start dictating"), new QuietButton("Copy", false, "doc.on.clipboard"),
                             new QuietButton("Delete", true), disabled}));
    left->layout()->addWidget(actions);
    auto* empty = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    auto* emptyState = new EditorialEmptyState("Nothing to show yet", QStringLiteral("Hold the trigger key, speak, and let go."));
    empty->addContent(row({new GuideView(44, GuideExpression::rest), emptyState}, 14));
    left->layout()->addWidget(empty);
    // The stretch under the last card takes the height left over when another column is taller, so
    // the cards stay at the top and are not pulled apart.
    static_cast<QVBoxLayout*>(left->layout())->addStretch(1);
    // The columns share the width 4 : 5 : 5. With 1152 pixels, the two gaps of 16 leave 1120,
    // which gives 320, 400 and 400, unless the minimum size of a column asks for more.
    grid->addWidget(left, 4);

    // The half year and the kinds of writing.
    auto* middle = column(16);
    auto* streakCard = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    streakCard->contentLayout()->setSpacing(8);
    streakCard->addContent(row({text(QString("%1 days in a row").arg(streak.current), EditorialStyles::cardTitle(env)),
                                new ShareStampButton(EditorialColors::color(ColorToken::accent),
                                                     EditorialColors::color(ColorToken::brandGraphic), "Share your streak",
                                                     StampMetrics::standardDiameter, 0, 0.8, true)}));
    // The grid gets the days with their shades already worked out by SampleHistory::make(); the
    // callback only maps a shade to its colour.
    streakCard->addContent(
        new StreakHeatmapGrid(h.heatmap, EditorialColors::color(ColorToken::brandGraphic), 12, 3, mondayFirstWeekday,
                              StreakHeatmapGrid::AxisType::fixed, "How many dictations you made on each day",
                              "Four shades, from no dictations to your busiest days. A dashed square is a rest day.",
                              [](HeatmapShade s) { return EditorialHeatRamp::color(s); }));
    middle->layout()->addWidget(streakCard);
    auto* kinds = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    kinds->addContent(text("Where your words go", EditorialStyles::sectionTitle(env)));
    kinds->layout()->setSpacing(12);
    kinds->addContent(new CategoryBarsView(h.shares, EditorialColors::color(ColorToken::brandGraphic), 128));
    middle->layout()->addWidget(kinds);
    static_cast<QVBoxLayout*>(middle->layout())->addStretch(1);
    grid->addWidget(middle, 5);

    // History rows, speed, the marks.
    auto* right = column(16);
    auto* rows = new EditorialRows;
    // The rows of this column and the speed figures are fixed samples and do not come from the
    // history, so they need not add up with the totals on the left.
    rows->addRow(new DictationRow("org.mozilla.Thunderbird", "9:41", {"Thunderbird", "48 words"},
                                  "Hi Sam, thanks for sending the draft over. I read it on the train and I think the second "
                                  "section can go, the rest reads well.",
                                  16, new QuietButton("Copy")));
    rows->addRow(new DictationRow("com.slack.Slack", "10:05", {"Slack", "12 words, 1 fix"},
                                  "can we move the standup to ten tomorrow", 16, new QuietButton("Copy")));
    rows->addRow(new EditorialValueRow("Speech engine", "Whisper base.en"));
    right->layout()->addWidget(rows);
    auto* speed = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    speed->contentLayout()->setSpacing(8);
    speed->addContent(text("Words a minute", EditorialStyles::label(env)));
    // Both values are fractions of a scale that ends at 200: 132 gives 0.66 and 40 gives 0.2. The
    // .0 matters, since 132 / 200 in integers would be 0.
    auto* gauge = new HalfRingGauge(132 / 200.0, 40 / 200.0, 9, EditorialColors::color(ColorToken::brandGraphic), EditorialTint::track());
    gauge->setFixedWidth(180);
    speed->addContent(row({gauge, new PersonaMark("waveform", "sparkles", EditorialColors::color(ColorToken::brandGraphic), 72, 0),
                           new GuideView(96, GuideExpression::pleased)}, 16));
    right->layout()->addWidget(speed);
    static_cast<QVBoxLayout*>(right->layout())->addStretch(1);
    grid->addWidget(right, 5);

    // Must follow the last addWidget, as views added later would not be under this widget when the
    // environment is passed down.
    propagateEnvironment(this, env);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Painting::resolve(ColorToken::windowBackground, env));
    setPalette(palette);
    // A plain QWidget leaves its background unpainted unless this is on. renderOverDesktop() draws
    // with DrawChildren alone, so without it the grey desktop would show between the cards.
    setAutoFillBackground(true);
}

// Each call reaches one view type, so a further animated type on the page needs a line of its own
// here, or a picture may catch it in mid-motion.
void EditorialGallery::finishAnimations() {
    finishAll<GoalRing>(this);
    finishAll<WeekSparklineView>(this);
    finishAll<WeekRingStripView>(this);
    finishAll<HalfRingGauge>(this);
    finishAll<CategoryBarsView>(this);
    finishAll<StreakHeatmapGrid>(this);
}

// Makes one cell per expression, the guide above its name, then a last column with two smaller
// guides. The sheet has no parent, so the caller owns it.
QWidget* makeGuideSheet(const ViewEnvironment& env) {
    auto* sheet = new QWidget;
    auto* h = new QHBoxLayout(sheet);
    h->setContentsMargins(24, 24, 24, 24);
    h->setSpacing(24);
    for (const GuideExpression e : allCases<GuideExpression>()) {
        auto* cell = column(6);
        auto* guide = new GuideView(120, e, GuideSoundSide::trailing);
        cell->layout()->addWidget(guide);
        // The length is passed with the pointer, so the name need not end in a null character.
        auto* name = new TextBlock(QString::fromUtf8(caseName(e).data(), static_cast<qsizetype>(caseName(e).size())),
                                   EditorialStyles::label(env));
        name->setAlignment(Qt::AlignHCenter);
        cell->layout()->addWidget(name);
        h->addWidget(cell);
    }
    auto* small = column(10);
    small->layout()->addWidget(new GuideView(56, GuideExpression::listening, GuideSoundSide::leading));
    small->layout()->addWidget(new GuideView(24, GuideExpression::rest));
    // Aligned to the bottom, the column keeps its own height and stands at the foot of the row
    // instead of being stretched to the height of the large cells.
    h->addWidget(small, 0, Qt::AlignBottom);
    propagateEnvironment(sheet, env);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, Painting::resolve(ColorToken::windowBackground, env));
    sheet->setPalette(palette);
    sheet->setAutoFillBackground(true);
    return sheet;
}

} // namespace quillotte::testing
