#pragma once

#include <string>

namespace quillotte {

class Dictation;

// What a stored dictation says now: its final text once a correction was
// applied, an empty one included (the user deleted what was inserted), else
// its inserted text. Unlike Dictation::currentText, a recorded deletion is
// not read as "no final text".
std::string currentText(const Dictation& dictation);
std::string currentText(const std::string& insertedText, const std::string& finalText, bool wasCorrected);

} // namespace quillotte
