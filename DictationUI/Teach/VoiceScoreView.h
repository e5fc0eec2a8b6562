#pragma once

#include "DictationCore/Teach/VoiceScore.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/TeachLayout.h"

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QAbstractButton;

namespace quillotte {

class TextBlock;

// The score screen: the four numbers, a preview of the share card, the
// first name the card and the code carry, the code itself and the actions
// (the host's share control, copy the code, compare with a friend). The
// host owns the name, the copied flag and what the actions do. Main thread.
class VoiceScoreView final : public QWidget, public EnvironmentAware {
public:
    struct Actions {
        std::function<void()> onCopyCode;
        // None: no compare button.
        std::function<void()> onAddFriend;
        // Told the cleaned first name after every edit.
        std::function<void(const std::string&)> onFirstName;
    };

    VoiceScoreView(VoiceScore score, std::string firstName, bool didCopy, Actions actions, QWidget* share = nullptr,
                   QWidget* parent = nullptr);
    ~VoiceScoreView() override;

    void setDidCopy(bool didCopy);
    void setEnvironment(const ViewEnvironment& environment) override;

    std::string code() const;
    QLineEdit* nameField() const { return name_; }
    QAbstractButton* copyButton() const { return copy_; }
    QAbstractButton* compareButton() const { return compare_; }
    // The card preview shows this score.
    VoiceScore cardScore() const;

private:
    void nameEdited(const QString& text);
    QAbstractButton* makeCopyButton(bool didCopy, QWidget* parent);
    void refresh();

    VoiceScore score_;
    std::string firstName_;
    Actions actions_;
    ViewEnvironment environment_;
    QWidget* card_ = nullptr;
    QLineEdit* name_ = nullptr;
    TextBlock* code_ = nullptr;
    QAbstractButton* copy_ = nullptr;
    QAbstractButton* compare_ = nullptr;
    TeachLayout::EnvironmentStyles styles_;
};

} // namespace quillotte
