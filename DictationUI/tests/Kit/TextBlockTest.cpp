// A wrapping text given the width it asks for stays on one line, and one
// point less breaks it: names with accents and spaces included.
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Personalization/PersonalizationTypography.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace quillotte {
namespace {

using PersonalizationTypography::Role;

TEST(TextBlockWidth, AWrappingTextFitsOnOneLineAtTheWidthItAsksFor) {
    testing::ensureApplication();
    const ViewEnvironment environment;
    const std::vector<TextStyle> styles{PersonalizationTypography::style(Role::readingEmphasis, environment),
                                        PersonalizationTypography::style(Role::reading, environment),
                                        PersonalizationTypography::style(Role::span, environment)};
    const char* names[] = {"Zoë Çelik",         "Zoe Celik",      "José María Núñez",
                           "Łukasz Żółkiewski", "Nguyễn Thị Ánh", "Søren Ærø Kierkegård",
                           "Björn Öhrström"};
    for (const TextStyle& style : styles)
        for (const char* name : names) {
            SCOPED_TRACE(name);
            TextBlock block(QString::fromUtf8(name), style);
            const int fitting = block.sizeHint().width();
            const TextBlock::Layout atFitting = block.layoutFor(fitting);
            EXPECT_EQ(atFitting.lines.size(), 1u);
            EXPECT_FALSE(atFitting.truncated);
            EXPECT_EQ(block.heightForWidth(fitting), block.sizeHint().height());
            EXPECT_EQ(block.sizeHint().height(), static_cast<int>(std::ceil(atFitting.lineHeight)));
            // The width asked for is the least that holds the line.
            EXPECT_EQ(block.layoutFor(fitting - 1).lines.size(), 2u);
        }
}

// A list joined by middle dots breaks before a dot, never after one, at
// every width: the dot starts a line. Each line is cut from the text as
// given, spaces and all.
TEST(TextBlockWrapping, ASeparatorDotStartsTheNextLineAndNeverEndsOne) {
    testing::ensureApplication();
    const ViewEnvironment environment;
    TextStyle style = EditorialStyles::rowTitle(environment);
    style.lineLimit = 0;
    const char* texts[] = {"never mind  \u00b7  nevermind", "forget that  \u00b7  forget it  \u00b7  scratch that",
                           "Level 3 \u00b7 Chapter 2 \u00b7 Sentence 4 of 5", "Mail \u00b7 Raw \u00b7 Fixed"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextBlock block(QString::fromUtf8(text), style);
        int wrapped = 0;
        for (int width = 60; width <= block.sizeHint().width(); width += 3) {
            const TextBlock::Layout layout = block.layoutFor(width);
            if (layout.lines.size() > 1) ++wrapped;
            for (const QString& line : layout.lines) {
                EXPECT_FALSE(line.trimmed().endsWith(QChar(0x00B7))) << width << ": " << line.toStdString();
                EXPECT_FALSE(line.contains(QChar(0x00A0))) << "a line not cut from the text itself";
            }
        }
        EXPECT_GT(wrapped, 0);
    }
}

// Where each item of such a list fits on a line, the list breaks between
// items only ("bullet point" / "· new bullet"); a column too narrow for an
// item breaks inside it rather than run past its edge.
TEST(TextBlockWrapping, AListKeepsEachItemWholeWhereItFits) {
    testing::ensureApplication();
    const ViewEnvironment environment;
    TextStyle style = EditorialStyles::rowTitle(environment);
    style.lineLimit = 0;
    const QString separator = QStringLiteral("  \u00b7  ");
    const QStringList items{"bullet point", "new bullet", "bulleted list", "bullet list"};
    TextBlock block(items.join(separator), style);
    const QFontMetricsF metrics(Painting::font(style));
    double widest = 0;
    for (const QString& item : items)
        widest = std::max(widest, metrics.horizontalAdvance(QStringLiteral("\u00b7  ") + item));
    // From the widest word: a word never breaks.
    double widestWord = 0;
    for (const QString& item : items)
        for (const QString& word : item.split(QLatin1Char(' ')))
            widestWord = std::max(widestWord, metrics.horizontalAdvance(QStringLiteral("\u00b7  ") + word));
    for (int width = int(std::ceil(widestWord)); width <= block.sizeHint().width(); width += 3) {
        SCOPED_TRACE(width);
        const TextBlock::Layout layout = block.layoutFor(width);
        for (const QString& line : layout.lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), width + 1.0) << line.toStdString();
            if (width < widest + 1) continue;
            QString rest = line.trimmed();
            if (rest.startsWith(QChar(0x00B7))) rest = rest.mid(1).trimmed();
            for (const QString& part : rest.split(separator))
                EXPECT_TRUE(items.contains(part.trimmed())) << "an item split: " << line.toStdString();
        }
    }
}

// A count and its noun stay on one line at every width: a line never ends
// in a number that the next line's word counts ("Goal met. 2" / "dictations
// today."), and every line is still cut from the text itself.
TEST(TextBlockWrapping, ACountNeverEndsALineWithoutItsNoun) {
    testing::ensureApplication();
    const ViewEnvironment environment;
    TextStyle style = EditorialStyles::readingText(environment);
    style.lineLimit = 0;
    const char* texts[] = {"Goal met. 2 dictations today.", "Goal met. 3 dictations, 1,204 words.",
                           "Your 12-day streak needs 150 more words before midnight.",
                           "43 words this week. Last week 74."};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextBlock block(QString::fromUtf8(text), style);
        int wrapped = 0;
        for (int width = 90; width <= block.sizeHint().width(); width += 2) {
            const TextBlock::Layout layout = block.layoutFor(width);
            if (layout.lines.size() > 1) ++wrapped;
            for (std::size_t i = 0; i + 1 < layout.lines.size(); ++i) {
                const QString line = layout.lines[i].trimmed();
                const QString next = layout.lines[i + 1].trimmed();
                EXPECT_FALSE(!line.isEmpty() && line.back().isDigit() && !next.isEmpty() && next.front().isLetter())
                    << width << ": " << line.toStdString() << " / " << next.toStdString();
                EXPECT_FALSE(line.contains(QChar(0x00A0))) << "a line not cut from the text itself";
            }
        }
        EXPECT_GT(wrapped, 0);
    }
}

} // namespace
} // namespace quillotte
