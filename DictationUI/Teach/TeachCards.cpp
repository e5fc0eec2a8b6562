/*
 * Builds the voice course's level card, final splash and carousel page as columns of styled texts,
 * graphics and the host's widgets. Each constructor styles its texts for a default environment and
 * registers most of them in styles_, through which setEnvironment later restyles them. The level
 * card can also follow a LevelMoment: changes of its amount go through an AnimatedValue to the
 * burst, and changes of its flag go to the guide's face. Content is fixed at construction, and the
 * wording is composed from it.
 */
#include "DictationUI/Teach/TeachCards.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/AnimatedValue.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/CoverageRingView.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/VoiceHairline.h"

#include <QFont>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;

// Each text is created unstyled and handed to styles together with the function that makes its
// style, so a later change of environment can run the same function again.
void addCopy(QVBoxLayout* stack, const TeachScreenCopy& copy, L::EnvironmentStyles& styles, QWidget* parent) {
    const ViewEnvironment environment;
    stack->addWidget(styles.add(L::text(copy.eyebrow, {}, parent), L::eyebrowStyle, environment));
    stack->addWidget(styles.add(L::heading(copy.title, {}, parent), EditorialStyles::pageTitle, environment));
    stack->addWidget(styles.add(L::text(copy.line, {}, parent), EditorialStyles::sectionTitle, environment));
}

// The quiet line of the cards: text at the default size in the quiet ink,
// on as many lines as its words need.
TextStyle quietLine(const ViewEnvironment& environment) {
    return EditorialStyles::quietText(TextStyle{}.size, environment);
}

// The coverage ring with its two lines.
QWidget* footer(std::int64_t covered, Key eyebrow, Key line, L::EnvironmentStyles& styles, QWidget* parent) {
    // The texts start from a default environment; the card's setEnvironment replaces it through
    // styles. The same covered count feeds the ring and the number in the line, so the two agree.
    const ViewEnvironment environment;
    auto* row = new QWidget(parent);
    QHBoxLayout* h = L::row(row, 16);
    h->addWidget(new CoverageRingView(covered, 44, row), 0, Qt::AlignVCenter);
    QVBoxLayout* texts = nullptr;
    QWidget* column = L::columnWidget(row, 2, &texts);
    texts->addWidget(styles.add(L::text(TeachStrings::text(eyebrow), {}, column), L::eyebrowStyle, environment));
    texts->addWidget(styles.add(L::text(TeachStrings::format(line, {covered}), {}, column), quietLine, environment));
    h->addWidget(column, 1, Qt::AlignVCenter);
    return row;
}

GuideView* makeGuide(GuideExpression expression, QWidget* parent) {
    auto* view = new GuideView(96, expression);
    // GuideView is built here without a parent, so it is given one at once and belongs to the
    // card's widget tree.
    view->setParent(parent);
    return view;
}
} // namespace

// content_ must be set before the body runs, because copy() reads it for the texts. The burst and
// its motion both start from burstAmount, so the card opens at that amount without an animation.
LevelCompleteCard::LevelCompleteCard(Content content, QWidget* buttons, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    setObjectName(QStringLiteral("voice.levelCard"));
    QVBoxLayout* stack = L::column(this, 16);
    addCopy(stack, copy(), styles_, this);
    auto* graphic = new QWidget(this);
    QHBoxLayout* row = L::row(graphic, 16);
    auto* layered = new QWidget(graphic);
    auto* layers = new QStackedLayout(layered);
    // StackAll keeps both layers visible and raises the current one. The first widget added
    // becomes current, so adding the tile's holder before the burst is what keeps the tile in
    // front.
    layers->setStackingMode(QStackedLayout::StackAll);
    const QSizeF tile(TeachCardTile::width, TeachCardTile::height);
    burst_ = new CelebrationBurst(tile, content_.burstAmount, layered);
    burstMotion_ = std::make_unique<AnimatedValue>(content_.burstAmount);
    // Each step of the motion is passed on to the burst. The burst is the connection's context
    // object, so the lambda is no longer called once the burst is gone.
    QObject::connect(burstMotion_.get(), &AnimatedValue::changed, burst_,
                     [this] { burst_->setAmount(burstMotion_->value()); });
    auto* tileView = new LevelTileView(content_.level, TileState::done, content_.strokes, tile, TeachCardTile::radius);
    // A stacked layout gives each layer its whole area, so the tile sits in a holder that centres
    // it at its own size.
    auto* tileHolder = new QWidget(layered);
    QHBoxLayout* centred = L::row(tileHolder, 0);
    tileView->setParent(tileHolder);
    centred->addWidget(tileView, 0, Qt::AlignCenter);
    layers->addWidget(tileHolder);
    layers->addWidget(burst_);
    // Takes the larger width and the larger height of the two, so neither layer is cut off: hints
    // of 150 by 90 and 96 by 100 would give 150 by 100.
    layered->setFixedSize(burst_->sizeHint().expandedTo(tileView->sizeHint()));
    row->addWidget(layered, 0, Qt::AlignVCenter);
    guide_ = makeGuide(content_.guideIsCelebrating ? GuideExpression::celebrating : GuideExpression::pleased, graphic);
    row->addWidget(guide_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    stack->addWidget(graphic);
    stack->addWidget(new VoiceHairline(this));
    stack->addWidget(footer(content_.coveredSounds, Key::levelFooterEyebrow, Key::levelFooter, styles_, this));
    // The buttons may be null. Otherwise the card becomes their parent and deletes them with
    // itself.
    if (buttons) {
        buttons->setParent(this);
        stack->addWidget(buttons);
    }
}

// Composed afresh on each call from content_. Later calls that move the burst or change the
// guide's face do not write back to content_, so the wording stays the same.
TeachScreenCopy LevelCompleteCard::copy() const {
    return TeachScreenCopy::levelComplete(content_.level, content_.chapterName, content_.wasFiveForFive,
                                          content_.sentencesDone, content_.nextLevel, content_.sentenceTotal,
                                          content_.lastLevel);
}

void LevelCompleteCard::setEnvironment(const ViewEnvironment& environment) {
    styles_.apply(environment);
    // New styles can change the height of the texts, so the surrounding layout must measure the
    // card again.
    updateGeometry();
}

// Defined here because the header only declares AnimatedValue, and unique_ptr needs the full type
// to delete it. Members go in reverse order: watch_ before the moment_ and burstMotion_ that its
// callbacks use, and the child widgets last, in QWidget's destructor.
LevelCompleteCard::~LevelCompleteCard() = default;

// Sets the motion as well as the burst, so that a later animation starts from this amount and not
// from an older one.
void LevelCompleteCard::setBurstAmount(double amount) {
    burstMotion_->set(amount);
    burst_->setAmount(amount);
}

void LevelCompleteCard::setGuideIsCelebrating(bool celebrating) {
    guide_->setExpression(celebrating ? GuideExpression::celebrating : GuideExpression::pleased);
}

void LevelCompleteCard::follow(std::shared_ptr<LevelMoment> moment) {
    // The old subscriptions go first, since their callbacks read moment_, which is about to
    // change. A null moment ends the following and leaves the burst and the face as they stand.
    watch_.clear();
    moment_ = std::move(moment);
    if (!moment_) return;
    // Takes over the moment's present state without motion, so a card that joins midway does not
    // wait for the next change to match it.
    setBurstAmount(moment_->burstAmount.get());
    setGuideIsCelebrating(moment_->guideIsCelebrating.get());
    watch_.push_back(moment_->burstAmount.subscribe([this](double amount) {
        // The motion is asked for at each change, so it can differ from one amount to the next.
        // With none, the burst jumps to the new amount.
        if (const std::optional<Animation>& motion = moment_->burstMotion())
            burstMotion_->animateTo(amount, *motion);
        else
            setBurstAmount(amount);
    }));
    watch_.push_back(
        moment_->guideIsCelebrating.subscribe([this](bool celebrating) { setGuideIsCelebrating(celebrating); }));
}

bool LevelCompleteCard::isMovingBurst() const { return burstMotion_->isAnimating(); }

void LevelCompleteCard::seekBurstForTesting(double seconds) { burstMotion_->seekForTesting(seconds); }

AllDoneSplash::AllDoneSplash(Content content, QWidget* buttons, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    setObjectName(QStringLiteral("voice.allDone"));
    const ViewEnvironment environment;
    const TeachScreenCopy words = copy();
    QVBoxLayout* stack = L::column(this, 16);
    stack->addWidget(styles_.add(L::text(words.eyebrow, {}, this), L::eyebrowStyle, environment));
    // A fixed 96 points, whatever the text size.
    TextStyle number = EditorialStyles::serif(96, 500, false, 0, environment);
    number.size = 96;
    number.tabularDigits = true;
    // "300" would be untrue of a course that recorded another number of sentences here.
    const std::string recorded =
        content_.recorded == 300 ? TeachStrings::text(Key::splashNumber) : std::to_string(content_.recorded);
    // The number is kept out of styles_, so apply leaves its fixed size alone. Its colour still
    // depends on the environment and is therefore set by hand, here and in setEnvironment.
    number_ = L::text(recorded, number, this);
    number_->setColor(Painting::resolve(ColorToken::brandGraphic, environment));
    stack->addWidget(number_);
    stack->addWidget(styles_.add(L::heading(words.title, {}, this), EditorialStyles::pageTitle, environment));
    stack->addWidget(styles_.add(L::text(words.line, {}, this), EditorialStyles::sectionTitle, environment));
    auto* graphic = new QWidget(this);
    QHBoxLayout* row = L::row(graphic, 16);
    row->addWidget(makeGuide(GuideExpression::celebrating, graphic), 0, Qt::AlignVCenter);
    row->addWidget(new LevelTileView(60, TileState::done, content_.strokes,
                                     QSizeF(TeachCardTile::width, TeachCardTile::height), TeachCardTile::radius, graphic),
                   0, Qt::AlignVCenter);
    row->addStretch(1);
    stack->addWidget(graphic);
    stack->addWidget(new VoiceHairline(this));
    stack->addWidget(footer(content_.coveredSounds, Key::splashFooterEyebrow, Key::splashFooter, styles_, this));
    if (buttons) {
        buttons->setParent(this);
        stack->addWidget(buttons);
    }
}

void AllDoneSplash::setEnvironment(const ViewEnvironment& environment) {
    styles_.apply(environment);
    number_->setColor(Painting::resolve(ColorToken::brandGraphic, environment));
    updateGeometry();
}

TeachScreenCopy AllDoneSplash::copy() const {
    return TeachScreenCopy::allDone(content_.date, content_.minutes, content_.coveredSounds, content_.isPhone,
                                    content_.recorded, content_.sentenceTotal);
}

// The page keeps no content, because a change of environment alters styles and never words. The
// lambdas reduce each style to a function of the environment alone, the form in which styles_ can
// run it again.
TeachCarouselPage::TeachCarouselPage(const std::string& eyebrow, const TeachCarousels::Page& page, QWidget* graphic,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("voice.carousel.page"));
    const ViewEnvironment environment;
    QVBoxLayout* stack = L::column(this, 16);
    stack->addWidget(styles_.add(
        L::text(eyebrow, {}, this), [](const ViewEnvironment& e) { return EditorialStyles::label(e); }, environment));
    stack->addWidget(styles_.add(
        L::heading(page.title, {}, this), [](const ViewEnvironment& e) { return EditorialStyles::pageTitle(e); },
        environment));
    stack->addWidget(styles_.add(
        L::text(page.line, {}, this), [](const ViewEnvironment& e) { return EditorialStyles::readingText(e); },
        environment));
    // The graphic may be null. Otherwise the page takes it over, and the left alignment keeps it
    // at its own width where the column would stretch it.
    if (graphic) {
        graphic->setParent(this);
        stack->addWidget(graphic, 0, Qt::AlignLeft);
    }
}

void TeachCarouselPage::setEnvironment(const ViewEnvironment& environment) {
    styles_.apply(environment);
    updateGeometry();
}

} // namespace quillotte
