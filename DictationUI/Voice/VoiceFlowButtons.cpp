/*
 * Lays out two small button rows and connects them to callbacks given at construction. Keys and
 * clicks share one guarded callback, so pressing Return does the same as clicking the main button.
 * Neither row keeps its callbacks as members: they live on in the connections and key handlers.
 */
#include "DictationUI/Voice/VoiceFlowButtons.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceReturnKey.h"

#include <QAbstractButton>
#include <QHBoxLayout>

namespace quillotte {

namespace {
// Takes the callback over by value, so the result outlives the constructor's arguments; an empty
// callback becomes a call that does nothing.
std::function<void()> guarded(std::function<void()> action) {
    return [action = std::move(action)] {
        if (action) action();
    };
}
} // namespace

VoiceFlowButtons::VoiceFlowButtons(Content content, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    main_ = makeVoicePageButton(VoiceButtonRank::bordered, content.title, this);
    main_->setObjectName(QStringLiteral("voice.flow.main"));
    row->addWidget(main_);
    const auto action = guarded(content.action);
    connect(main_, &QAbstractButton::clicked, this, action);
    new VoiceReturnKey(this, action);
    // Without a quiet title there is no second button, quiet_ stays null, and quietAction and
    // quietIsCancel have no effect.
    if (content.quietTitle) {
        quiet_ = makeVoicePageButton(VoiceButtonRank::quiet, *content.quietTitle, this);
        quiet_->setObjectName(QStringLiteral("voice.flow.quiet"));
        row->addWidget(quiet_);
        const auto quietAction = guarded(content.quietAction);
        connect(quiet_, &QAbstractButton::clicked, this, quietAction);
        // Escape is bound here just for a cancel button; for another kind of quiet button this row
        // leaves the key alone.
        if (content.quietIsCancel) addCancelKey(this, quietAction);
    }
    // The row is as wide as its buttons; the host says where it stands.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

VoiceScoreRow::VoiceScoreRow(std::function<void()> onScore, std::function<void()> onCompare, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    score_ = makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(TeachStrings::Key::scoreEyebrow), this);
    compare_ = makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(TeachStrings::Key::compareAdd), this);
    score_->setObjectName(QStringLiteral("voice.scoreRow.score"));
    compare_->setObjectName(QStringLiteral("voice.scoreRow.compare"));
    row->addWidget(score_);
    row->addWidget(compare_);
    // Takes up the spare width, so both buttons stay at the leading edge.
    row->addStretch(1);
    connect(score_, &QAbstractButton::clicked, this, guarded(std::move(onScore)));
    connect(compare_, &QAbstractButton::clicked, this, guarded(std::move(onCompare)));
}

} // namespace quillotte
