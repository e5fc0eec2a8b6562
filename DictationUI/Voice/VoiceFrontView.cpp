/*
 * Builds the front page in one pass from a Content value: three cards or row groups stacked in a
 * column, with their callbacks read from content_ at the moment of a click or key. The
 * arrangement, the presence of the map button and the shown numbers are fixed at construction, so
 * new values need a new view. Text blocks are registered in styles_ with the function that gives
 * their style, and setEnvironment has styles_ apply them again. Start and Return run the same
 * callback.
 */
#include "DictationUI/Voice/VoiceFrontView.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Teach/VoiceSets.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/FirstBaselineRow.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachSentenceView.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceReturnKey.h"
#include "DictationUI/Voice/VoicePageAnatomy.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;
QString q(const std::string& text) { return QString::fromStdString(text); }
TextStyle label(const ViewEnvironment& environment) { return EditorialStyles::label(environment); }
TextStyle readingText(const ViewEnvironment& environment) { return EditorialStyles::readingText(environment); }
} // namespace

// Picks one of four texts from two questions: has a sentence been answered, and does the course
// hold fewer levels than the full set. A course of 0 levels, the default, counts as not known and
// takes the texts of the full set. With 40 levels the passed-over texts are used; with the full
// count, the others.
std::string VoiceFrontView::deepSetEyebrow(std::int64_t level, std::int64_t answeredSentences,
                                           const TeachCourseSize& course) {
    // "of 60" would be untrue while the sentence sets here fill fewer levels.
    const bool passesOver = course.levels > 0 && course.levels < VoiceSets::levelCount;
    // Before the first answer the level is left out, whatever value was passed.
    if (answeredSentences <= 0)
        return TeachStrings::text(passesOver ? Key::deepEyebrowNotStartedPassedOver : Key::deepEyebrowNotStarted);
    // Both texts get the level first and its chapter second: level 12 gives chapter 3, as 11 / 5 +
    // 1 = 3.
    return TeachStrings::format(passesOver ? Key::deepEyebrowPassedOver : Key::deepHeroEyebrow,
                                {level, VoicePageAnatomy::chapter(level)});
}

const std::vector<LevelTileStroke>& VoiceFrontView::placeholderStrokes() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<LevelTileStroke> strokes{{0.4, {}}, {0.7, {}}, {1.0, {}}, {0.4, {}}, {0.7, {}}};
    return strokes;
}

// content_ has to be filled before the three builders run, as they read it; the order of the calls
// is the order on the page.
VoiceFrontView::VoiceFrontView(Content content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
    setObjectName(QStringLiteral("voice.front"));
    QVBoxLayout* stack = L::column(this, 16);
    stack->addWidget(shortSetCard());
    stack->addWidget(hearFirstRows());
    stack->addWidget(deepSetCard());
    // Looks up onStart when Return is pressed and does nothing if it is empty, just as the Start
    // button does.
    new VoiceReturnKey(this, [this] {
        if (content_.onStart) content_.onStart();
    });
}

void VoiceFrontView::setEnvironment(const ViewEnvironment& environment) { styles_.apply(environment); }

QWidget* VoiceFrontView::shortSetCard() {
    // A default environment gives the texts their first style; the real one comes through
    // setEnvironment, which restyles what was added to styles_.
    const ViewEnvironment environment;
    auto* card = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill), this);
    card->setObjectName(QStringLiteral("voice.front.short"));
    markContainer(*card);
    QVBoxLayout* body = card->contentLayout();
    body->setSpacing(16);

    QVBoxLayout* textStack = nullptr;
    QWidget* textColumn = L::columnWidget(card, 8, &textStack);
    QWidget* texts = L::capped(textColumn, 380, card);
    textStack->addWidget(
        styles_.add(L::text(TeachStrings::text(Key::shortEyebrow), {}, textColumn), label, environment));
    textStack->addWidget(styles_.add(L::heading(TeachStrings::text(Key::shortTitle), {}, textColumn),
                                     EditorialStyles::pageTitle, environment));
    textStack->addWidget(styles_.add(L::text(TeachStrings::text(Key::shortLineMac), {}, textColumn),
                                     EditorialStyles::caption, environment));
    auto* strip = new VoiceSetStripView(content_.words, content_.done, TeachStrings::text(Key::shortTitle), card);
    // Decided once from the contentWidth given, where a width equal to wideThreshold is already
    // wide. Resizing the widget does not rearrange the header; the host has to build a new view
    // with the new width.
    const bool wide = isWide();
    guide_ = new GuideView(wide ? 96 : 44, GuideExpression::rest);

    auto* header = new QWidget(card);
    if (wide) {
        QHBoxLayout* row = L::row(header, 16);
        QVBoxLayout* left = nullptr;
        QWidget* leftWidget = L::columnWidget(header, 16, &left);
        left->addWidget(texts);
        left->addWidget(strip);
        // The stretch gives the spare width to the texts and strip, while the guide keeps its own
        // size at the bottom edge.
        row->addWidget(leftWidget, 1);
        // A flexible space of at least 16 with the stack's gap on each side; the
        // layout sets one gap itself before the guide (none beside a spacer).
        row->addSpacing(16 + 16);
        row->addWidget(guide_, 0, Qt::AlignBottom);
    } else {
        QVBoxLayout* column = L::column(header, 16);
        column->addWidget(texts);
        // When narrow, the texts get the full width and the smaller guide, 44 instead of 96,
        // shares a row with the strip alone, both standing on the row's bottom edge.
        auto* stripRow = new QWidget(header);
        QHBoxLayout* row = L::row(stripRow, 16);
        row->addWidget(strip, 1, Qt::AlignBottom);
        row->addWidget(guide_, 0, Qt::AlignBottom);
        column->addWidget(stripRow);
    }
    body->addWidget(header);

    // The buttons stand on one text baseline, at the trailing edge.
    auto* actions = new FirstBaselineRow(16, card);
    actions->setObjectName(QStringLiteral("voice.front.actions"));
    actions->addSpacer(0, 0);
    // The button is made only when there is a way to the map; otherwise seeMap_ stays null, and
    // callers of seeMapButton must allow for that.
    if (content_.onSeeMap) {
        seeMap_ = makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(Key::sessionSeeMap), nullptr);
        seeMap_->setObjectName(QStringLiteral("voice.front.seeMap"));
        // Needs no test for an empty callback: the button exists only when onSeeMap was set, and
        // content_ is not changed after construction.
        connect(seeMap_, &QAbstractButton::clicked, this, [this] { content_.onSeeMap(); });
        FirstBaselineRow::Item seeMap;
        seeMap.widget = seeMap_;
        seeMap.fixedWidth = true;
        // This item is the button itself, so its baseline follows from the height the row gives
        // it. The start item below is a column that also holds the privacy line; measuring that
        // one by the column's height would put the baseline too low, so it uses the button's own
        // size hint.
        seeMap.baseline = [button = seeMap_](int, int height) { return voiceButtonBaseline(button, height); };
        actions->addItem(std::move(seeMap));
    }
    QVBoxLayout* startStack = nullptr;
    // Start and the privacy line form one item, so the line stays right under its button, and both
    // are aligned to the right.
    QWidget* startColumn = L::columnWidget(nullptr, 4, &startStack);
    start_ = makeVoicePageButton(VoiceButtonRank::bordered, TeachStrings::text(Key::shortStart), startColumn);
    start_->setObjectName(QStringLiteral("voice.front.start"));
    connect(start_, &QAbstractButton::clicked, this, [this] {
        if (content_.onStart) content_.onStart();
    });
    startStack->addWidget(start_, 0, Qt::AlignRight);
    auto* privacy = styles_.add(L::text(TeachStrings::text(Key::privacyLineMac), {}, startColumn),
                                EditorialStyles::footnote, environment);
    privacy->setAlignment(Qt::AlignRight);
    startStack->addWidget(privacy);
    FirstBaselineRow::Item start;
    start.widget = startColumn;
    start.priority = 1;
    // The column's first line is the start button, at the column's top.
    start.baseline = [button = start_](int, int) { return voiceButtonBaseline(button, button->sizeHint().height()); };
    actions->addItem(std::move(start));
    body->addWidget(actions);
    return card;
}

// Builds the line on stopping and the switch as two rows of one group. The switch starts from
// content_.hearsFirst and reports each change through onHearsFirst; content_ itself is not
// updated, so the host has to keep the new value and pass it in when it builds the view again.
QWidget* VoiceFrontView::hearFirstRows() {
    const ViewEnvironment environment;
    auto* rows = new EditorialRows(this);
    auto* line = new QWidget(rows);
    QHBoxLayout* lineRow = L::row(line, 0);
    lineRow->setContentsMargins(16, 10, 16, 10);
    line->setMinimumHeight(40);
    lineRow->addWidget(
        styles_.add(L::text(TeachStrings::text(Key::shortStopLine), {}, line), readingText, environment));
    rows->addRow(line);
    hearFirst_ = new SettingsSwitchRow(
        q(TeachStrings::text(Key::hearFirstLabel)), q(TeachStrings::text(Key::hearFirstLine)),
        q(TeachStrings::text(Key::hearFirstLine)), content_.hearsFirst,
        [this](bool on) {
            if (content_.onHearsFirst) content_.onHearsFirst(on);
        },
        rows);
    rows->addRow(hearFirst_);
    return rows;
}

// Builds the tile beside a column of texts and the button that opens the deep set. The tile is a
// picture here: its state is fixed, and the level in words comes from deepSetEyebrow.
QWidget* VoiceFrontView::deepSetCard() {
    const ViewEnvironment environment;
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill), this);
    card->setObjectName(QStringLiteral("voice.front.deep"));
    markContainer(*card);
    auto* inner = new QWidget(card);
    QHBoxLayout* row = L::row(inner, 16);
    // Until a sentence is answered the tile shows 1, even if content_.level holds another number,
    // in keeping with the eyebrow, which then names no level. With level 7 and 3 answered
    // sentences it shows 7.
    const std::int64_t number = content_.answeredSentences > 0 ? content_.level : 1;
    // Always drawn locked, so its own label would tell of a lock that is not
    // there; the eyebrow beside it says where the user is.
    tile_ =
        new LevelTileView(number, TileState::locked, content_.strokes.empty() ? placeholderStrokes() : content_.strokes,
                          QSizeF(60, 50), 12, inner, LevelTileView::Reading::hidden);
    row->addWidget(tile_, 0, Qt::AlignTop);
    QVBoxLayout* textStack = nullptr;
    QWidget* texts = L::columnWidget(inner, 4, &textStack);
    textStack->addWidget(
        styles_.add(L::text(deepSetEyebrow(content_.level, content_.answeredSentences, content_.course), {}, texts),
                    label, environment));
    textStack->addWidget(styles_.add(L::heading(TeachStrings::text(Key::deepTitle), {}, texts),
                                     EditorialStyles::sectionTitle, environment));
    // The counts are those of the sentence sets here, which may fill fewer than 60 levels.
    textStack->addWidget(
        styles_.add(L::text(TeachScreenCopy::deepLine(content_.course), {}, texts), readingText, environment));
    openDeep_ = makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(Key::deepOpen), texts);
    openDeep_->setObjectName(QStringLiteral("voice.front.openDeepSet"));
    connect(openDeep_, &QAbstractButton::clicked, this, [this] {
        if (content_.onOpenDeepSet) content_.onOpenDeepSet();
    });
    // Added to the column's own gap of 4, this sets the button a little further from the line
    // above than the texts are from each other.
    textStack->addSpacing(4);
    textStack->addWidget(openDeep_, 0, Qt::AlignLeft);
    // The texts take the width the tile leaves; the tile stays at the top when they wrap to more
    // lines.
    row->addWidget(texts, 1);
    card->addContent(inner);
    return card;
}

} // namespace quillotte
