/*
 * Lays two scores side by side in a small table under a heading, with an optional button to remove
 * the friend's score. The constructor formats the figures through rows() and keeps only the
 * finished labels, so other scores need a new view. Later environment changes restyle those labels
 * and leave their text alone.
 */
#include "DictationUI/Teach/VoiceCompareView.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceHairline.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QVBoxLayout>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;
} // namespace

// Sounds and levels are shown against fixed totals, words and pairs as plain counts: 31 sounds
// read "31 of 39", 12 levels "12 of 60". The number after "of" goes through the same locale
// grouping as the value.
std::array<VoiceCompareView::Row, 4> VoiceCompareView::rows(const VoiceScore& mine, const VoiceScore& theirs,
                                                            const std::string& locale) {
    const auto number = [&](std::int64_t value) { return NumberFormat::grouped(value, locale); };
    const auto outOf = [&](std::int64_t value, std::int64_t total) { return number(value) + " of " + number(total); };
    return {Row{TeachStrings::text(Key::compareSounds), outOf(mine.sounds, 39), outOf(theirs.sounds, 39)},
            Row{TeachStrings::text(Key::compareLevels), outOf(mine.levels, 60), outOf(theirs.levels, 60)},
            Row{TeachStrings::text(Key::compareWords), number(mine.words), number(theirs.words)},
            Row{TeachStrings::text(Key::comparePairs), number(mine.pairs), number(theirs.pairs)}};
}

// A score without a first name gets the general friend text, so the column never has a blank
// heading for that reason.
std::string VoiceCompareView::friendHeading(const VoiceScore& theirs) {
    return theirs.firstName.empty() ? TeachStrings::text(Key::compareFriend) : theirs.firstName;
}

VoiceCompareView::VoiceCompareView(VoiceScore mine, VoiceScore theirs, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("voice.compare"));
    const ViewEnvironment environment;
    QVBoxLayout* stack = L::column(this, 16);
    stack->addWidget(
        styles_.add(L::text(TeachStrings::text(Key::compareEyebrow), {}, this), L::eyebrowStyle, environment));
    stack->addWidget(styles_.add(L::heading(TeachStrings::text(Key::compareTitle), {}, this),
                                 EditorialStyles::pageTitle, environment));
    stack->addWidget(styles_.add(L::text(TeachStrings::text(Key::compareLine), {}, this), EditorialStyles::sectionTitle,
                                 environment));

    auto* table = new QWidget(this);
    table->setObjectName(QStringLiteral("voice.compare.table"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    grid->addWidget(styles_.add(L::text(TeachStrings::text(Key::compareYou), {}, table), L::eyebrowStyle, environment),
                    0, 1);
    grid->addWidget(styles_.add(L::text(friendHeading(theirs), {}, table), L::eyebrowStyle, environment), 0, 2);
    // Digits of equal width keep the figures aligned from row to row. The lambda captures nothing,
    // so styles_ can use it again for a later environment, after this constructor has returned.
    const auto figures = [](const ViewEnvironment& e) {
        TextStyle style = EditorialStyles::cardTitle(e);
        style.tabularDigits = true;
        return style;
    };
    // Row 0 holds the two headings, above columns 1 and 2, so the scores start at row 1.
    int r = 1;
    for (const Row& row : rows(mine, theirs)) {
        grid->addWidget(styles_.add(L::text(row.label, {}, table), EditorialStyles::caption, environment), r, 0);
        grid->addWidget(styles_.add(L::text(row.mine, {}, table), figures, environment), r, 1);
        grid->addWidget(styles_.add(L::text(row.theirs, {}, table), figures, environment), r, 2);
        ++r;
    }
    // Column 3 is empty and takes the spare width, which keeps the three filled columns together
    // on the left.
    grid->setColumnStretch(3, 1);
    stack->addWidget(table);
    stack->addWidget(new VoiceHairline(this));
    stack->addWidget(styles_.add(makeVoicePrivacyLine(this), EditorialStyles::footnote, environment));
    // Without a callback there is no button. The function is tested before it is moved into the
    // click handler, which then owns it; with this as the context, the connection ends with the
    // view.
    if (onRemove) {
        remove_ = makeVoiceButton(VoiceButtonRank::quiet, TeachStrings::text(Key::compareRemove), this);
        remove_->setObjectName(QStringLiteral("voice.compare.remove"));
        connect(remove_, &QAbstractButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
        stack->addWidget(remove_, 0, Qt::AlignLeft);
    }
}

void VoiceCompareView::setEnvironment(const ViewEnvironment& environment) {
    styles_.apply(environment);
    // New styles can change the size of the texts, so the parent layout is told to ask for the
    // size again.
    updateGeometry();
}

} // namespace quillotte
