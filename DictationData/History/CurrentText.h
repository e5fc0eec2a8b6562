#pragma once

#include <string>

namespace quillotte {

class Dictation;

// What a stored dictation says now: its final text once a correction was
// applied, an empty one included (the user deleted what was inserted), else
// its inserted text. Unlike Dictation::currentText, a recorded deletion is
// not read as "no final text": read so, the text the user deleted would be
// searched again, edited again by the correction gesture, and every repeat
// of the deletion recorded as one more correction.
std::string currentText(const Dictation& dictation);
std::string currentText(const std::string& insertedText, const std::string& finalText, bool wasCorrected);

} // namespace quillotte
