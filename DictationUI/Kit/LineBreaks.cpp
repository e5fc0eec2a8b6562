#include "DictationUI/Kit/LineBreaks.h"

namespace quillotte::LineBreaks {

namespace {
constexpr QChar middleDot(0x00B7);
constexpr QChar noBreakSpace(0x00A0);
} // namespace

QString separatorsLeadLines(const QString& text) {
    QString kept = text;
    for (qsizetype i = 1; i < kept.size(); ++i) {
        // A separator stands between spaces; a dot inside a word is left alone.
        if (kept[i] != middleDot || kept[i - 1] != QLatin1Char(' ')) continue;
        for (qsizetype j = i + 1; j < kept.size() && kept[j] == QLatin1Char(' '); ++j) kept[j] = noBreakSpace;
    }
    return kept;
}

QString unbreakable(const QString& text) {
    QString kept = text;
    kept.replace(QLatin1Char(' '), noBreakSpace);
    return kept;
}

} // namespace quillotte::LineBreaks
