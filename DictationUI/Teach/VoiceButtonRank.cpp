#include "DictationUI/Teach/VoiceButtonRank.h"

#include "DictationUI/Editorial/EditorialButtons.h"

namespace quillotte {

QAbstractButton* makeVoiceButton(VoiceButtonRank rank, const std::string& title, QWidget* parent) {
    const QString text = QString::fromStdString(title);
    if (rank == VoiceButtonRank::bordered) return new EditorialProminentButton(text, parent);
    return new QuietButton(text, false, {}, parent);
}

VoiceButtonRank voiceButtonRank(const QAbstractButton* button) {
    return dynamic_cast<const EditorialProminentButton*>(button) ? VoiceButtonRank::bordered : VoiceButtonRank::quiet;
}

} // namespace quillotte
