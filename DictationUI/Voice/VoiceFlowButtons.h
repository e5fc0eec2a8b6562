#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QAbstractButton;

namespace quillotte {

// A card screen's buttons: the main one (Return runs it) and, when titled,
// a quiet second one that Escape runs when it is the cancel button. No
// space around them; the host places the row. Main thread.
class VoiceFlowButtons final : public QWidget {
public:
    struct Content {
        std::string title;
        std::function<void()> action;
        std::optional<std::string> quietTitle;
        bool quietIsCancel = false;
        std::function<void()> quietAction;
    };

    explicit VoiceFlowButtons(Content content, QWidget* parent = nullptr);
    QAbstractButton* mainButton() const { return main_; }
    // None without a quiet title.
    QAbstractButton* quietButton() const { return quiet_; }

private:
    QAbstractButton* main_;
    QAbstractButton* quiet_ = nullptr;
};

// The two quiet buttons at the foot of the front and map pages: the score
// screen and a friend's code.
class VoiceScoreRow final : public QWidget {
public:
    VoiceScoreRow(std::function<void()> onScore, std::function<void()> onCompare, QWidget* parent = nullptr);
    QAbstractButton* scoreButton() const { return score_; }
    QAbstractButton* compareButton() const { return compare_; }

private:
    QAbstractButton* score_;
    QAbstractButton* compare_;
};

} // namespace quillotte
