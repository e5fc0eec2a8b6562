#pragma once

#include <QString>

#include <string>

class QAbstractButton;
class QWidget;

namespace quillotte {

// The two looks of the buttons: the platform's bordered button, whose title
// keeps the surrounding font and colour, and a quieter one.
enum class VoiceButtonRank { bordered, quiet };

// A button of the voice screens (preflight, score, a friend's code, the
// comparison), titled verbatim: quiet is the borderless button, its title
// 12-point semibold in the primary ink.
QAbstractButton* makeVoiceButton(VoiceButtonRank rank, const std::string& title, QWidget* parent);
// A button of the voice page's own views (front, set, split view, cards,
// map page), titled verbatim: quiet is the quiet capsule of the editorial
// look.
QAbstractButton* makeVoicePageButton(VoiceButtonRank rank, const std::string& title, QWidget* parent);
// Which rank a button was made with.
VoiceButtonRank voiceButtonRank(const QAbstractButton* button);
// Where the title's baseline stands in a button made by either maker, at
// the button's height.
double voiceButtonBaseline(const QAbstractButton* button, int height);

} // namespace quillotte
