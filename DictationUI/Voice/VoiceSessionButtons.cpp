/*
 * Builds the row of session buttons for one state of a sentence and binds Space, Escape and Return
 * beside them. Ranks, labels and the enabled state are fixed at construction, so the host builds a
 * new row when the sentence gets its outcome. Return alone asks for the state again at each press.
 */
#include "DictationUI/Voice/VoiceSessionButtons.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceReturnKey.h"

#include <QAbstractButton>
#include <QHBoxLayout>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
} // namespace

VoiceSessionButtons::VoiceSessionButtons(Content content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const bool canGoNext = content_.canGoNext;
    skip_ = makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(Key::sessionSkipMac), this);
    // Exactly one of record and next is bordered, and canGoNext decides which, so the emphasis
    // matches the button Return runs by default.
    record_ =
        makeVoicePageButton(canGoNext ? VoiceButtonRank::quiet : VoiceButtonRank::bordered, content_.recordLabel, this);
    next_ =
        makeVoicePageButton(canGoNext ? VoiceButtonRank::bordered : VoiceButtonRank::quiet, content_.nextLabel, this);
    close_ = makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(Key::sessionCloseMac), this);
    skip_->setObjectName(QStringLiteral("voice.session.skip"));
    record_->setObjectName(QStringLiteral("voice.session.record"));
    next_->setObjectName(QStringLiteral("voice.session.next"));
    close_->setObjectName(QStringLiteral("voice.session.close"));
    next_->setEnabled(canGoNext);
    row->addWidget(skip_);
    row->addWidget(record_);
    row->addWidget(next_);
    row->addStretch(1);
    row->addWidget(close_);

    // Each slot keeps its own copy of the callback, and an empty one does nothing.
    const auto run = [](const std::function<void()>& action) {
        return [action] {
            if (action) action();
        };
    };
    connect(skip_, &QAbstractButton::clicked, this, run(content_.onSkip));
    connect(record_, &QAbstractButton::clicked, this, run(content_.onRecord));
    connect(next_, &QAbstractButton::clicked, this, run(content_.onNext));
    connect(close_, &QAbstractButton::clicked, this, run(content_.onClose));
    addSpaceKey(this, run(content_.onRecord));
    addCancelKey(this, run(content_.onClose));
    // Calls the callback itself rather than clicking a button, so Return can advance even while
    // next_ is still drawn disabled. If canGoNextNow says true on a row built with canGoNext
    // false, onNext runs.
    returnKey_ = new VoiceReturnKey(this, [this] {
        const bool next = content_.canGoNextNow ? content_.canGoNextNow() : content_.canGoNext;
        const std::function<void()>& action = next ? content_.onNext : content_.onRecord;
        if (action) action();
    });
}

} // namespace quillotte
