/*
 * Builds the home page's lead card once, in the constructor, either as an invitation to dictate or
 * as the last dictation with its facts and buttons. The text and the page's actions are copied
 * into the button handlers, so a click needs nothing from the constructor's arguments afterwards.
 * A click on Copy calls the page's action, switches the label through setCopied and starts a timed
 * reset that switches it back. The resets are children of the card and are tracked by guarded
 * pointers, which the testing methods use to move time on without waiting.
 */
#include "DictationUI/Home/HomeLeadCard.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Editorial/DictationRow.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/LeadingPullLayout.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SingleElementAccessible.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace quillotte {

namespace {

// The large opening quote that stands beside the card's column.
QWidget* quoteMark(const ViewEnvironment& environment) {
    // The size is set again after serif() returns, so the mark stays at 64 whatever size the style
    // came back with. The fixed pixel boxes below rely on that.
    TextStyle style = EditorialStyles::serif(64, 600, false, 0, environment);
    style.size = 64;
    auto* mark = new TextBlock(QStringLiteral("\u201C"), style);
    mark->setColor(Painting::toQColor(EditorialColors::color(ColorToken::brandGraphic).resolve(environment.colorScheme).faded(0.28)));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    mark->setFixedWidth(34);
    mark->setAccessibleName(QString());
    // The slot takes only 34 by 20 in the row, while the mark inside is 90 high and starts 20
    // above it. Qt clips a child to its parent, so only the mark's rows 20 to 40 show and its tall
    // line box doesn't stretch the row.
    auto* slot = new QWidget;
    slot->setFixedSize(34, 20);
    hideFromAccessibility(*slot);
    mark->setParent(slot);
    mark->move(0, -20);
    mark->resize(34, 90);
    return slot;
}

} // namespace

HomeLeadCard::HomeLeadCard(const std::optional<HomePageRules::Latest>& latest, const HomePageState& state,
                           const HomePageActions& actions, const ViewEnvironment& environment, QWidget* parent)
    : QWidget(parent), reduceMotion_(environment.reduceMotion) {
    setObjectName(latest ? "homeLastDictation" : "homeFirstDictation");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new EditorialCard(EditorialCardVariant::plain, EditorialColors::color(ColorToken::brandFill));
    outer->addWidget(card);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(quoteMark(environment), 0, Qt::AlignTop);
    // The quote mark's room lies to the leading side of the column, so the
    // pulled buttons need no extra room of their own.
    auto* column = new LeadingPullLayout;
    column->setSpacing(8);
    row->addLayout(column, 1);
    card->addContent(body);

    if (!latest) {
        column->addWidget(new TextBlock(QStringLiteral("Your first dictation"), EditorialStyles::label(environment)));
        column->addWidget(new EditorialEmptyState(QStringLiteral("Nothing dictated yet."),
                                                  QString::fromStdString(
                                                      HomePageRules::firstDictationDetail(state.triggerName))));
        column->addStretch(1);
        // From here on text_, copy_, share_ and rowLine_ stay null, so callers of the accessors
        // must expect null on an empty card. setCopied uses copy_ unchecked; it is reached only
        // through the Copy button's own click.
        return;
    }

    column->addWidget(new TextBlock(QStringLiteral("Last dictation"), EditorialStyles::label(environment)));
    // The size follows the reading scale but never drops below 11: a scale of 1 gives 22 with 11
    // of line spacing, and 0.4 gives 8.8, raised to 11.
    const double size = std::max(22 * environment.readingScale, 11.0);
    TextStyle style = EditorialStyles::serif(size, 500, false, 0, environment);
    style.size = size;
    style.lineSpacing = size / 2;
    style.lineLimit = 6;
    text_ = new TextBlock(QString::fromStdString(latest->text), style);
    text_->setObjectName("homeLastText");
    text_->setAccessibleName(QStringLiteral("The last dictation"));
    column->addWidget(text_);
    if (const auto& record = latest->record) {
        // Without a name lookup the raw bundle identifier stands in for the app, and without a
        // time formatter the time is empty.
        const std::string app = state.appName ? state.appName(record->targetBundleIdentifier) : record->targetBundleIdentifier;
        const std::string time = state.timeOf ? state.timeOf(*record) : std::string();
        // The line with the room above it is the one element; made so
        // before the line goes in.
        auto* padded = new QWidget;
        markSingleElement(*padded, QAccessible::StaticText);
        padded->setAccessibleName(QString::fromStdString(HomePageRules::spokenSummary(*record, time, app)));
        auto* line =
            new DictationRowLine(QString::fromStdString(record->targetBundleIdentifier), QString::fromStdString(time),
                                 RowFacts{app, HomePageRules::joinedCounts(*record)}, nullptr);
        auto* pad = new QVBoxLayout(padded);
        pad->setContentsMargins(0, 8, 0, 0);
        pad->addWidget(line);
        // This is the padded wrapper that carries the spoken summary, not the DictationRowLine
        // inside it. It stays null when the dictation has no record.
        rowLine_ = padded;
        column->addWidget(padded);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    copy_ = new QuietButton(QStringLiteral("Copy"), false, "doc.on.doc");
    copy_->setObjectName("homeCopy");
    copy_->setAccessibleName(QStringLiteral("Copy"));
    buttons->addWidget(copy_);
    // One of the two actions is enough for the button, so the menu has at least one entry when it
    // opens.
    if (actions.shareByEmail || actions.saveAsText) {
        share_ = new QuietButton(QStringLiteral("Share"), false, "square.and.arrow.up");
        share_->setObjectName("homeShare");
        share_->setAccessibleName(QStringLiteral("Share"));
        buttons->addWidget(share_);
        // The desktop has no share menu of its own: the card offers the two
        // places a text can go without an account of ours.
        connect(share_, &QAbstractButton::clicked, this,
                [this, email = actions.shareByEmail, save = actions.saveAsText, text = latest->text] {
                    // The menu is built once and reused on later clicks; the card owns it as its
                    // parent.
                    if (!shareMenu_) {
                        shareMenu_ = new QMenu(this);
                        shareMenu_->setObjectName("homeShareMenu");
                        if (email)
                            shareMenu_->addAction(QStringLiteral("Email…"), this, [email, text] { email(text); });
                        if (save)
                            shareMenu_->addAction(QStringLiteral("Save as Text File…"), this,
                                                  [save, text] { save(text); });
                    }
                    // Not exec(): the page's jobs never wait in a nested loop.
                    shareMenu_->popup(share_->mapToGlobal(QPoint(0, share_->height())));
                });
    }
    buttons->addStretch(1);
    column->addPulledLayout(buttons, 8);
    column->addStretch(1);

    connect(copy_, &QAbstractButton::clicked, this, [this, copy = actions.copy, text = latest->text] {
        if (copy) copy(text);
        setCopied(true);
        // Each copy has its own reset, 1.2 s after it; none puts off another's.
        auto* reset = new QVariantAnimation(this);
        // The values drive nothing: the animation serves as a timer whose clock can be moved by
        // hand. With clicks at 0 and 500 ms, the label goes back at 1200 ms, and the second reset
        // at 1700 ms finds it already back.
        reset->setStartValue(0.0);
        reset->setEndValue(1.0);
        reset->setDuration(copiedMilliseconds);
        connect(reset, &QVariantAnimation::finished, this, [this] { setCopied(false); });
        // Ended animations delete themselves and leave null pointers, which are dropped here so
        // the list doesn't grow with every click.
        std::erase_if(resets_, [](const QPointer<QVariantAnimation>& ended) { return ended.isNull(); });
        resets_.emplace_back(reset);
        reset->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

std::optional<Animation> HomeLeadCard::copiedChange(bool copied, bool reduceMotion) {
    if (reduceMotion) return std::nullopt;
    return copied ? PillMotion::settleSpring : PillMotion::reducedFade;
}

void HomeLeadCard::setCopied(bool copied) {
    showsCopied_ = copied;
    copy_->setLabel(copied ? QStringLiteral("Copied") : QStringLiteral("Copy"), copied ? "checkmark" : "doc.on.doc",
                    copiedChange(copied, reduceMotion_));
    // Set again after the label changes, so the button keeps the accessible name "Copy" even while
    // it reads "Copied".
    copy_->setAccessibleName(QStringLiteral("Copy"));
}

// Reaching the end stops an animation and runs its finished handler within setCurrentTime, so the
// loop walks a copy of the list. Stopped ones may linger until Qt deletes them, hence the check
// for Running. The time is capped at the duration: 500 moved on by 1000 gives 1200, not 1500.
void HomeLeadCard::advanceCopiedForTesting(int milliseconds) {
    std::erase_if(resets_, [](const QPointer<QVariantAnimation>& reset) { return reset.isNull(); });
    // The oldest first, as they would end.
    for (const QPointer<QVariantAnimation>& reset : std::vector<QPointer<QVariantAnimation>>(resets_))
        if (reset && reset->state() == QAbstractAnimation::Running)
            reset->setCurrentTime(std::min(reset->currentTime() + milliseconds, reset->duration()));
}

void HomeLeadCard::finishCopiedForTesting() { advanceCopiedForTesting(copiedMilliseconds); }

} // namespace quillotte
