#pragma once

#include <QString>

namespace quillotte {

// Where a wrapped text may start a new line. Each function keeps the text's
// length, so an offset into what it gives is the same offset into the text
// it was given: lines are laid out on the one and cut from the other.
namespace LineBreaks {

// The spaces after each middle dot that stands between two items ("never
// mind · nevermind") made non-breaking: a line may break before the dot,
// never after it, so the dot starts the next line instead of ending one.
QString separatorsLeadLines(const QString& text);

// Whether the text has a middle dot between two items.
bool hasSeparator(const QString& text);

// As separatorsLeadLines, with the spaces inside each item made
// non-breaking too: the text breaks only before a separator dot, each item
// whole ("bullet point" / "· new bullet").
QString itemsKeptWhole(const QString& text);

// The spaces between a number and the word after it made non-breaking: a
// count never ends a line without its noun ("2 dictations", "1,204 words").
QString countsKeepTheirNouns(const QString& text);

// Every space made non-breaking: the text stays on one line ("4 words").
QString unbreakable(const QString& text);

} // namespace LineBreaks

} // namespace quillotte
