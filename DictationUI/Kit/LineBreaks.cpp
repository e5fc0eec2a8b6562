/*
 * Swaps ordinary spaces for no-break ones to steer where a wrapped text may break, and tells
 * whether a text has separator dots. Each rewriter edits a copy one character for one, which is
 * what keeps offsets valid. itemsKeptWhole builds on separatorsLeadLines; the others stand alone.
 */
#include "DictationUI/Kit/LineBreaks.h"

namespace quillotte::LineBreaks {

namespace {
constexpr QChar middleDot(0x00B7);
constexpr QChar noBreakSpace(0x00A0);
} // namespace

QString separatorsLeadLines(const QString& text) {
    QString kept = text;
    // Starts at 1 because a dot is judged by the character before it.
    for (qsizetype i = 1; i < kept.size(); ++i) {
        // A separator stands between spaces; a dot inside a word is left alone.
        if (kept[i] != middleDot || kept[i - 1] != QLatin1Char(' ')) continue;
        // In "a · b" the space at index 3 changes, while the one at index 1 stays as the place to
        // break.
        for (qsizetype j = i + 1; j < kept.size() && kept[j] == QLatin1Char(' '); ++j) kept[j] = noBreakSpace;
    }
    return kept;
}

bool hasSeparator(const QString& text) {
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == middleDot && text[i - 1] == QLatin1Char(' ')) return true;
    return false;
}

QString itemsKeptWhole(const QString& text) {
    // Settles the spaces after separators first. In "bullet point · new bullet" that is index 14;
    // the loop then changes 6 and 18 and leaves 12 breakable.
    QString kept = separatorsLeadLines(text);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept[i] != QLatin1Char(' ')) continue;
        qsizetype next = i;
        while (next < kept.size() && kept[next] == QLatin1Char(' ')) ++next;
        // The spaces before a separator are where a line may break.
        const bool beforeSeparator = next < kept.size() && kept[next] == middleDot;
        // Leaves i at next, which the outer loop then steps over; that character is not a space,
        // so no run is missed.
        for (; i < next; ++i)
            if (!beforeSeparator) kept[i] = noBreakSpace;
    }
    return kept;
}

QString countsKeepTheirNouns(const QString& text) {
    QString kept = text;
    for (qsizetype i = 1; i < kept.size(); ++i) {
        if (kept[i] != QLatin1Char(' ') || !kept[i - 1].isDigit()) continue;
        qsizetype next = i;
        while (next < kept.size() && kept[next] == QLatin1Char(' ')) ++next;
        // "1,204 words" is joined, but in "2 · 3" a dot follows the space, so the line may still
        // break there.
        if (next == kept.size() || !kept[next].isLetter()) continue;
        for (; i < next; ++i) kept[i] = noBreakSpace;
    }
    return kept;
}

QString unbreakable(const QString& text) {
    QString kept = text;
    kept.replace(QLatin1Char(' '), noBreakSpace);
    return kept;
}

} // namespace quillotte::LineBreaks
