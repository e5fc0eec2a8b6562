#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QAbstractButton;

namespace quillotte {

class VoiceReturnKey;

// The controls under the sentence while a set is read: skip, record,
// advance, a space, stop. Space always runs record; Return runs record
// until the sentence has an outcome and advance after, so one button owns
// Return at a time; Escape runs stop. Advance is disabled while the
// sentence has no outcome. Main thread.
class VoiceSessionButtons final : public QWidget {
public:
    struct Content {
        std::string recordLabel;
        std::string nextLabel;
        bool canGoNext = false;
        std::function<void()> onSkip;
        std::function<void()> onRecord;
        std::function<void()> onNext;
        std::function<void()> onClose;
        // Asked when Return is pressed, so a key that comes before the
        // buttons are drawn anew still goes to the right one; none: canGoNext.
        std::function<bool()> canGoNextNow;
    };

    explicit VoiceSessionButtons(Content content, QWidget* parent = nullptr);

    QAbstractButton* skipButton() const { return skip_; }
    QAbstractButton* recordButton() const { return record_; }
    QAbstractButton* nextButton() const { return next_; }
    QAbstractButton* closeButton() const { return close_; }
    const VoiceReturnKey& returnKey() const { return *returnKey_; }

private:
    Content content_;
    QAbstractButton* skip_;
    QAbstractButton* record_;
    QAbstractButton* next_;
    QAbstractButton* close_;
    VoiceReturnKey* returnKey_;
};

} // namespace quillotte
