/*
 * Lays out the score screen once and then keeps two parts live: the card preview and the code.
 * Both derive from the stored score and the current first name, so an edit of the name updates the
 * name first, tells the host and then refreshes both. The facts line depends on the score alone
 * and is written once. The copy button is replaced, not retitled, when the copied state changes.
 */
#include "DictationUI/Teach/VoiceScoreView.h"

#include "DictationUI/Kit/ContainerAccessible.h"
#include "DictationUI/Kit/RoundedShapes.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/HeadingAccessible.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Share/ShareCardContent.h"
#include "DictationUI/Share/StreakShareCard.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceHairline.h"
#include "DictationUI/Teach/VoiceScoreScreen.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;

QString q(const std::string& text) { return QString::fromStdString(text); }

// The share card at 0.72 of its size, in a rounded frame.
class CardPreview final : public QWidget, public EnvironmentAware {
public:
    explicit CardPreview(QWidget* parent) : QWidget(parent) {
        // A picture of the facts the screen reads out beside it.
        hideFromAccessibility(*this);
        setObjectName(QStringLiteral("voice.score.cardPreview"));
        // Rounded to the nearest whole unit, not truncated: a card side of 505 would give 363.6
        // and so a preview of 364.
        const int side = static_cast<int>(std::round(ShareCardRenderer::side * VoiceScoreScreen::cardScale));
        setFixedSize(side, side);
    }
    void setScore(VoiceScore score) {
        score_ = std::move(score);
        update();
    }
    void setEnvironment(const ViewEnvironment& environment) override {
        environment_ = environment;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Clipped to continuous corners of 18 points.
        painter.setClipPath(RoundedShapes::continuous(QRectF(rect()), 18));
        // Scaled after the clip is set, so the corner radius stays 18 in the widget's own units;
        // the other way round it would shrink to 18 × 0.72 = 12.96. From here on the card is
        // painted in its full-size coordinates.
        painter.scale(VoiceScoreScreen::cardScale, VoiceScoreScreen::cardScale);
        StreakShareCardView::paint(painter, ShareCardContent::voice(score_), ShareCardGround::shared, environment_);
    }

private:
    VoiceScore score_;
    ViewEnvironment environment_;
};

TextBlock* text(const std::string& content, const TextStyle& style, QWidget* parent) {
    return new TextBlock(q(content), style, parent);
}

} // namespace

// The share control comes from the host and may be null, in which case the row starts with the
// copy button. Laying it out makes it a child of the row, which then owns it.
VoiceScoreView::VoiceScoreView(VoiceScore score, std::string firstName, bool didCopy, Actions actions, QWidget* share,
                               QWidget* parent)
    : QWidget(parent), score_(std::move(score)), firstName_(std::move(firstName)), actions_(std::move(actions)) {
    // One container a screen reader enters, its parts read one by one.
    markContainer(*this);
    setObjectName(QStringLiteral("voice.score.card"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    namespace L = TeachLayout;
    stack->addWidget(styles_.add(text(TeachStrings::text(Key::scoreEyebrow), {}, this), L::eyebrowStyle, environment_));
    auto* title =
        styles_.add(text(TeachStrings::text(Key::scoreTitle), {}, this), EditorialStyles::pageTitle, environment_);
    markHeading(*title);
    stack->addWidget(title);
    stack->addWidget(
        styles_.add(text(TeachStrings::text(Key::scoreLine), {}, this), EditorialStyles::sectionTitle, environment_));
    auto* preview = new CardPreview(this);
    card_ = preview;
    stack->addWidget(preview);
    // A function and not a finished style, so the fixed-width digits are set again each time the
    // styles are applied for a new environment.
    const auto facts = [](const ViewEnvironment& environment) {
        TextStyle style = EditorialStyles::rowTitle(environment);
        style.tabularDigits = true;
        return style;
    };
    // Takes the raw score, not the clamped one, so a number beyond its limit shows here as it is
    // while the card shows the limit.
    stack->addWidget(styles_.add(text(VoiceScoreScreen::factsLine(score_), {}, this), facts, environment_));

    name_ = new QLineEdit(q(firstName_), this);
    name_->setPlaceholderText(q(TeachStrings::text(Key::scoreNameLabel)));
    name_->setObjectName(QStringLiteral("voice.score.name"));
    name_->setMaximumWidth(260);
    // Connected to textEdited, which fires for the user's edits but not for setText; nameEdited
    // can therefore write the cleaned name back without calling itself again.
    connect(name_, &QLineEdit::textEdited, this, &VoiceScoreView::nameEdited);
    stack->addWidget(name_);
    stack->addWidget(
        styles_.add(text(TeachStrings::text(Key::scoreNameFooter), {}, this), EditorialStyles::footnote, environment_));
    stack->addWidget(new VoiceHairline(this));

    auto* codeBlock = new QWidget(this);
    auto* codeStack = new QVBoxLayout(codeBlock);
    codeStack->setContentsMargins(0, 0, 0, 0);
    codeStack->setSpacing(6);
    codeStack->addWidget(
        styles_.add(text(TeachStrings::text(Key::scoreCodeLabel), {}, codeBlock), L::eyebrowStyle, environment_));
    TextStyle mono = EditorialStyles::system(12);
    mono.face = TextStyle::Face::monospaced;
    mono.lineLimit = 2;
    // Created empty; the refresh at the end of the constructor writes the code. Its style is not
    // registered in styles_, so a new environment leaves it unchanged.
    code_ = text({}, mono, codeBlock);
    code_->setObjectName(QStringLiteral("voice.score.code"));
    code_->setSelectable(true);
    codeStack->addWidget(code_);
    codeStack->addWidget(styles_.add(text(TeachStrings::text(Key::scoreCodeFooter), {}, codeBlock),
                                     EditorialStyles::footnote, environment_));
    stack->addWidget(codeBlock);
    // The privacy line under the score: sharing sends a score, never a voice.
    stack->addWidget(styles_.add(makeVoicePrivacyLine(this), EditorialStyles::footnote, environment_));

    auto* actionsRow = new QWidget(this);
    auto* row = new QHBoxLayout(actionsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (share) row->addWidget(share);
    copy_ = makeCopyButton(didCopy, actionsRow);
    row->addWidget(copy_);
    // Without this callback compare_ stays null, so callers of compareButton must expect null. The
    // click handler needs no check of its own, because the button exists just when the callback
    // does.
    if (actions_.onAddFriend) {
        compare_ = makeVoiceButton(VoiceButtonRank::quiet, TeachStrings::text(Key::compareAdd), actionsRow);
        compare_->setObjectName(QStringLiteral("voice.score.compare"));
        connect(compare_, &QAbstractButton::clicked, this, [this] { actions_.onAddFriend(); });
        row->addWidget(compare_);
    }
    row->addStretch(1);
    stack->addWidget(actionsRow);
    // Comes last because it writes to card_ and code_, which must both exist by now.
    refresh();
}

VoiceScoreView::~VoiceScoreView() = default;

// Computed on each call from the same two members as the code, so the preview and the code cannot
// drift apart.
VoiceScore VoiceScoreView::cardScore() const { return VoiceScoreScreen::cardScore(score_, firstName_); }

std::string VoiceScoreView::code() const { return VoiceScoreScreen::code(score_, firstName_); }

// Used by the constructor and by setDidCopy, so a replacement button gets the same object name and
// click handler as the first.
QAbstractButton* VoiceScoreView::makeCopyButton(bool didCopy, QWidget* parent) {
    QAbstractButton* button = makeVoiceButton(VoiceButtonRank::quiet, VoiceScoreScreen::copyTitle(didCopy), parent);
    button->setObjectName(QStringLiteral("voice.score.copy"));
    connect(button, &QAbstractButton::clicked, this, [this] {
        if (actions_.onCopyCode) actions_.onCopyCode();
    });
    return button;
}

void VoiceScoreView::setDidCopy(bool didCopy) {
    // The button's title is fixed at creation: a new one takes its place.
    QWidget* row = copy_->parentWidget();
    QAbstractButton* next = makeCopyButton(didCopy, row);
    // replaceWidget puts the new button in the old one's place and hands back the old layout item,
    // which the caller must free. Deleting that item does not delete the button it held.
    delete row->layout()->replaceWidget(copy_, next);
    // Deferred, because the host may call this from onCopyCode, while the old button is still
    // emitting its click. A pointer taken earlier from copyButton goes stale here, so callers
    // should fetch it anew.
    copy_->deleteLater();
    copy_ = next;
}

void VoiceScoreView::setEnvironment(const ViewEnvironment& environment) {
    environment_ = environment;
    styles_.apply(environment);
    updateGeometry();
}

void VoiceScoreView::nameEdited(const QString& typed) {
    const std::string text = typed.toStdString();
    firstName_ = text;
    // The field is rewritten just when cleaning changed the text. setText moves the cursor to the
    // end, so doing it after each keystroke would disturb typing in the middle of a name.
    if (const auto clean = VoiceScoreScreen::cleanedName(text)) {
        firstName_ = *clean;
        name_->setText(q(*clean));
    }
    // The host hears the cleaned name, never the raw text, and before the preview and code are
    // refreshed.
    if (actions_.onFirstName) actions_.onFirstName(firstName_);
    refresh();
}

void VoiceScoreView::refresh() {
    // The cast holds because card_ is assigned once, in the constructor, and to a CardPreview.
    static_cast<CardPreview*>(card_)->setScore(cardScore());
    code_->setText(q(code()));
}

} // namespace quillotte
