#pragma once

#include <QString>

#include <string>

class QAbstractButton;
class QWidget;

namespace quillotte {

// The two looks of the voice screens' buttons: the main action's filled
// button, and the quiet capsule of everything else.
enum class VoiceButtonRank { bordered, quiet };

// A button of the rank, titled verbatim.
QAbstractButton* makeVoiceButton(VoiceButtonRank rank, const std::string& title, QWidget* parent);
// Which rank a button was made with.
VoiceButtonRank voiceButtonRank(const QAbstractButton* button);

} // namespace quillotte
