#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Fitting the end of a live preview into a few lines: the words being spoken
// now stay visible and older ones fall off the front behind an ellipsis.
// Characters are grapheme clusters. Pure; any thread.
namespace PillStripLines {

inline constexpr int lineCount = 2;
inline constexpr int charactersPerLine = 44;

// Fills up to `maxLines` lines of at most `maxCharacters` characters from
// the end of the text backwards, splitting at U+0020 only; a word longer
// than a line keeps its last characters. When words were dropped, the first
// line starts with the ellipsis.
std::vector<std::string> lines(std::string_view text, int maxCharacters, int maxLines);
std::string joinedLines(std::string_view text, int maxCharacters, int maxLines);

// The lines a font breaks a text into at a width.
using Typesetter = std::function<std::vector<std::string>(std::string_view text, double width)>;

// The longest end of the text, in whole words, that `typeset` lays out in
// at most `maxLines` lines at `width`, behind an ellipsis when words were
// dropped; at least the last word. The text is first cut to its last 200
// characters.
std::string fittedTail(std::string_view text, double width, int maxLines, const Typesetter& typeset);

} // namespace PillStripLines

} // namespace quillotte
