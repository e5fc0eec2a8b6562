/*
 * Lays out one past dictation: a line of time, icon, facts and caller's controls, with a text
 * preview under it. The facts exist in two forms, and the stack picks one by width, so both the
 * height and the first baseline of the line depend on the width given. Size questions go down to
 * the stack or the baseline row, and resizeEvent hands that same child the whole rectangle. Text
 * styles are replaced as a whole when the environment changes, with the line limits put back each
 * time.
 */
#include "DictationUI/Editorial/DictationRow.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/FittingStack.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QFontMetricsF>
#include <QVBoxLayout>

#include <cmath>

namespace quillotte {

namespace {
TextStyle factsStyle(const ViewEnvironment& environment, int lines) {
    TextStyle style = EditorialStyles::label(environment);
    style.lineLimit = lines;
    // Neither form shrinks: the one line is chosen only where it fits.
    style.minimumScale = 1;
    return style;
}

// The length is passed along, so the text need not end at a null byte and an empty string gives an
// empty label.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Built at the first call and kept, so the application's fonts must be ready by then. The ascender
// and the line height both come from here and cannot disagree.
const QFontMetricsF& rowTitleMetrics() {
    static const QFontMetricsF metrics(Fonts::serifFont(17, QFont::Medium));
    return metrics;
}

// The caller's controls, top-aligned in one serif line's height.
class TrailingBox final : public QWidget {
public:
    // Takes the controls as its child. Null is allowed: the box then has no width but keeps its
    // height, so the row's baseline stays the same with or without controls.
    TrailingBox(QWidget* trailing, QWidget* parent) : QWidget(parent), trailing_(trailing) {
        if (trailing_) trailing_->setParent(this);
    }
    QSize sizeHint() const override {
        const int w = trailing_ ? trailing_->sizeHint().width() : 0;
        return {w, static_cast<int>(std::ceil(DictationRowLine::rowTitleLineHeight()))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Controls lower than the box keep their own height at its top; taller ones are held to
        // the box: in a box 21 high, 16 stays 16 and 28 becomes 21.
        if (trailing_) trailing_->setGeometry(0, 0, width(), std::min(height(), trailing_->sizeHint().height()));
    }

private:
    QWidget* trailing_;
};
} // namespace

// Builds both forms at once with a default environment; setEnvironment later restyles all four
// texts, whichever form is showing.
DictationRowFacts::DictationRowFacts(const RowFacts& facts, QWidget* parent)
    : QWidget(parent), stack_(new FittingStack(this)), oneLine_(new FirstBaselineRow(oneLineSpacing)),
      stacked_(new QWidget) {
    const ViewEnvironment environment;
    oneLineName_ = new TextBlock(fromUtf8(facts.app) + QStringLiteral(" \u00B7"), factsStyle(environment, 1));
    oneLineCounts_ = new TextBlock(fromUtf8(facts.counts), factsStyle(environment, 1));
    oneLine_->addItem({oneLineName_, 0, 0, true, {}});
    oneLine_->addItem({oneLineCounts_, 0, 0, true, {}});
    stackedName_ = new TextBlock(fromUtf8(facts.app), factsStyle(environment, 2));
    stackedCounts_ = new TextBlock(fromUtf8(facts.counts), factsStyle(environment, 2));
    auto* column = new QVBoxLayout(stacked_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(stackedName_);
    column->addWidget(stackedCounts_);
    // The order matters: isOneLineAt takes index 0 to mean the one-line form.
    stack_->addAlternative(oneLine_);
    stack_->addAlternative(stacked_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool DictationRowFacts::isOneLineAt(int width) const { return stack_->chosenFor(width) == 0; }

// The one-line form is measured at its ideal width, since it is chosen only where it fits. The
// stacked name may wrap, so it is measured at the real width.
double DictationRowFacts::baselineAt(int width) const {
    if (isOneLineAt(width)) return oneLineName_->layoutFor(oneLineName_->idealWidth()).ascent;
    return stackedName_->layoutFor(width).ascent;
}

void DictationRowFacts::setEnvironment(const ViewEnvironment& environment) {
    oneLineName_->setStyle(factsStyle(environment, 1));
    oneLineCounts_->setStyle(factsStyle(environment, 1));
    stackedName_->setStyle(factsStyle(environment, 2));
    stackedCounts_->setStyle(factsStyle(environment, 2));
    updateGeometry();
}

QSize DictationRowFacts::sizeHint() const { return stack_->sizeHint(); }
// Zero lets a parent make the facts narrower than their preferred width, where the stacked form
// takes over.
QSize DictationRowFacts::minimumSizeHint() const { return {0, 0}; }
int DictationRowFacts::heightForWidth(int width) const { return stack_->heightForWidth(width); }
void DictationRowFacts::resizeEvent(QResizeEvent*) { stack_->setGeometry(rect()); }

double DictationRowLine::rowTitleAscender() { return rowTitleMetrics().ascent(); }
double DictationRowLine::rowTitleLineHeight() { return rowTitleMetrics().ascent() + rowTitleMetrics().descent(); }

DictationRowLine::DictationRowLine(const QString& bundleIdentifier, const QString& time, const RowFacts& facts,
                                   QWidget* trailing, QWidget* parent)
    : QWidget(parent), time_(new TextBlock(time, {})), icon_(new AppIconView(bundleIdentifier, iconSize)),
      facts_(new DictationRowFacts(facts)), trailingBox_(new TrailingBox(trailing, nullptr)),
      row_(new FirstBaselineRow(spacing, this)) {
    auto* app = new FirstBaselineRow(appSpacing);
    // The icon's bottom sits 1 point below the baseline of the texts beside it.
    app->addItem({icon_, 0, 0, true, [](int, int height) { return height - 1.0; }});
    // The baseline is asked for again with the width given, because it can move when the facts
    // change form.
    app->addItem({facts_, 0, 0, false, [this](int width, int) { return facts_->baselineAt(width); }});
    // The second value ranks the claims on width: controls 3, time 2, icon and facts 1, and the
    // spacer last at -1.
    row_->addItem({time_, 2, 0, false, {}});
    row_->addItem({app, 1, 0, false, {}});
    row_->addSpacer(spacerMinimum, -1);
    // The box has no text of its own to stand on, so it reports the time font's ascender: with an
    // ascent of 17, its top lies 17 above the shared baseline, level with the top of the time's
    // line.
    row_->addItem({trailingBox_, 3, 0, true, [](int, int) { return rowTitleAscender(); }});
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The time was made with an empty style; this gives it the row title style before it is first
    // measured.
    setEnvironment({});
}

void DictationRowLine::setEnvironment(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::rowTitle(environment);
    style.lineLimit = 1;
    time_->setStyle(style);
    updateGeometry();
}

QSize DictationRowLine::sizeHint() const { return row_->sizeHint(); }
QSize DictationRowLine::minimumSizeHint() const { return row_->minimumSizeHint(); }
int DictationRowLine::heightForWidth(int width) const { return row_->heightForWidth(width); }
void DictationRowLine::resizeEvent(QResizeEvent*) { row_->setGeometry(rect()); }

DictationRow::DictationRow(const QString& bundleIdentifier, const QString& time, const RowFacts& facts,
                           const QString& preview, double inset, QWidget* trailing, QWidget* parent)
    : QWidget(parent), line_(new DictationRowLine(bundleIdentifier, time, facts, trailing)),
      preview_(new TextBlock(preview, {})) {
    TextStyle previewStyle = EditorialStyles::system(13);
    previewStyle.lineLimit = 2;
    preview_->setStyle(previewStyle);
    auto* layout = new QVBoxLayout(this);
    // Layout margins are whole numbers, so the inset is rounded to the nearest: 12.4 gives 12 and
    // 12.5 gives 13.
    const int side = static_cast<int>(std::lround(inset));
    layout->setContentsMargins(side, 10, side, 10);
    layout->setSpacing(4);
    layout->addWidget(line_);
    layout->addWidget(preview_);
    setMinimumHeight(40);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The preview's style does not depend on the environment, so only the layout is asked to measure
// again.
void DictationRow::setEnvironment(const ViewEnvironment&) { updateGeometry(); }

} // namespace quillotte
