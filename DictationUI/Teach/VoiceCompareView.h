#pragma once

#include "DictationCore/Teach/VoiceScore.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/TeachLayout.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QAbstractButton;

namespace quillotte {

// The user's score beside a friend's: the same four numbers in two
// columns, none marked as better. Main thread.
class VoiceCompareView final : public QWidget, public EnvironmentAware {
public:
    struct Row {
        std::string label;
        std::string mine;
        std::string theirs;
        friend bool operator==(const Row&, const Row&) = default;
    };

    // None: no remove button.
    VoiceCompareView(VoiceScore mine, VoiceScore theirs, std::function<void()> onRemove, QWidget* parent = nullptr);

    // Sounds and levels with their totals, words and pairs, in the locale's digits.
    static std::array<Row, 4> rows(const VoiceScore& mine, const VoiceScore& theirs, const std::string& locale = {});
    // The friend's first name, or "Your friend".
    static std::string friendHeading(const VoiceScore& theirs);
    QAbstractButton* removeButton() const { return remove_; }
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    QAbstractButton* remove_ = nullptr;
    TeachLayout::EnvironmentStyles styles_;
};

} // namespace quillotte
