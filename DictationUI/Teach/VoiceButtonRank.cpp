#include "DictationUI/Teach/VoiceButtonRank.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/Kit/BorderlessButton.h"
#include "DictationUI/Onboarding/SetupButtonStyle.h"

#include <QPushButton>

namespace quillotte {

namespace {
QAbstractButton* bordered(const QString& title, QWidget* parent) {
    // A push button reads "&" as a shortcut mark; doubled, it shows as typed.
    QAbstractButton* button = makeSetupStyledButton(
        SetupButtonEmphasis::bordered, QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
    button->setAccessibleName(title);
    // Return belongs to the screen's VoiceReturnKey, also inside a sheet.
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
    return button;
}
} // namespace

QAbstractButton* makeVoiceButton(VoiceButtonRank rank, const std::string& title, QWidget* parent) {
    const QString text = QString::fromStdString(title);
    if (rank == VoiceButtonRank::bordered) return bordered(text, parent);
    return new BorderlessButton(text, parent);
}

QAbstractButton* makeVoicePageButton(VoiceButtonRank rank, const std::string& title, QWidget* parent) {
    const QString text = QString::fromStdString(title);
    // The voice pages take the set-up screens' styles, bordered and quiet.
    if (rank == VoiceButtonRank::bordered) return bordered(text, parent);
    return makeSetupStyledButton(SetupButtonEmphasis::quiet, text, parent);
}

VoiceButtonRank voiceButtonRank(const QAbstractButton* button) {
    return dynamic_cast<const BorderedButton*>(button) ? VoiceButtonRank::bordered : VoiceButtonRank::quiet;
}

double voiceButtonBaseline(const QAbstractButton* button, int height) {
    if (const auto* b = dynamic_cast<const BorderedButton*>(button)) return b->baselineAt(height);
    if (dynamic_cast<const QuietButton*>(button)) return QuietButton::baselineAt(height);
    if (dynamic_cast<const BorderlessButton*>(button)) return BorderlessButton::baselineAt(height);
    return height;
}

} // namespace quillotte
