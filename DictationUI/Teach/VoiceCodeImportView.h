#pragma once

#include "DictationCore/Teach/VoiceCode.h"
#include "DictationCore/Teach/VoiceScore.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/TeachLayout.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace quillotte {

class TextBlock;
class VoiceReturnKey;

namespace VoiceCodeMessage {
// The sentence the import screen shows for a refused code.
std::string text(const VoiceCodeError& error);
} // namespace VoiceCodeMessage

// The screen on which a friend's code (or its link) is pasted: it reads the
// code and hands the score to the host, or says in one line why the text is
// not a usable code. The host owns the text. This program has no camera, so
// the no-camera line stands where a scan button would be. Main thread.
class VoiceCodeImportView final : public QWidget, public EnvironmentAware {
public:
    struct Actions {
        std::function<void(const std::string&)> onText;
        std::function<void(const VoiceScore&)> onRead;
        // None (with canScan false): the no-camera line.
        std::function<void()> onScan;
    };

    VoiceCodeImportView(std::string text, bool canScan, Actions actions, QWidget* parent = nullptr);

    // Reads the field: the score goes to onRead, or the refusal shows.
    void read();
    QLineEdit* field() const { return field_; }
    QAbstractButton* confirmButton() const { return confirm_; }
    const std::optional<std::string>& message() const { return message_; }
    bool showsScanButton() const { return scan_ != nullptr; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    void setMessage(std::optional<std::string> message);
    void textChanged(const QString& text);

    Actions actions_;
    std::optional<std::string> message_;
    QLineEdit* field_;
    QWidget* refusal_;
    TextBlock* refusalText_;
    QAbstractButton* scan_ = nullptr;
    QAbstractButton* confirm_;
    VoiceReturnKey* returnKey_;
    QLabel* refusalIcon_;
    TeachLayout::EnvironmentStyles styles_;
    void paintRefusal(const ViewEnvironment& environment);
};

} // namespace quillotte
