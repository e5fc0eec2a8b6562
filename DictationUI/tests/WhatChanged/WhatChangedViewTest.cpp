// The what-changed summary, marked words and spoken label, and the view
// drawn offscreen. With QUILLOTTE_SCREENSHOT_DIR set, the render is kept as
// the screenshot in docs/.
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/WhatChanged/WhatChangedModel.h"
#include "DictationUI/WhatChanged/WhatChangedView.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte::testing {
namespace {

using Change = WordDiffPiece::Change;

WordDiffResult diff(std::string_view oldText, std::string_view newText) { return WordDiff::compare(oldText, newText); }

// Each row goes through the real comparison, so the counts in the sentences come from the diff
// itself. In addedAndTaken, a and e survive, x and y are new and b, c and d are gone: 2 added, 3
// taken out. The onlyCapitals row pins that case and a full stop do not count as a word change,
// and the one-word rows pin the singular.
TEST(WhatChangedModel, SummaryByCase) {
    struct Row {
        const char* name;
        const char* heard;
        const char* ended;
        const char* summary;
    };
    // clang-format off
    const Row rows[] = {
        {"nothing",        "",                        "",                          "There is nothing to compare: no raw transcript was kept."},
        {"onlyCapitals",   "see you at noon",         "See you at noon.",          "Every word you said is here. Only the capitals and the punctuation changed."},
        {"oneAdded",       "see you at noon",         "see you at noon today",     "1 word added."},
        {"oneRemoved",     "see you at noon today",   "see you at noon",           "1 word taken out."},
        {"addedAndTaken",  "a b c d e",               "a x y e",                   "2 words added, 3 words taken out."},
        {"manyRemoved",    "one two three four",      "one",                       "3 words taken out."},
    };
    // clang-format on
    for (const Row& row : rows) {
        // Names the row in a failure message, since all rows share one expectation.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WhatChangedModel::summary(diff(row.heard, row.ended)), row.summary);
    }
}

TEST(WhatChangedModel, MarkedRunsAndSpokenText) {
    // Built by hand, so the two counts have to be kept in step with the pieces.
    WordDiffResult result;
    result.pieces = {{0, "meet", Change::kept},
                     {1, "tomorrow", Change::removed},
                     {2, "café", Change::kept},
                     {3, "bleu", Change::kept},
                     {4, "today", Change::added}};
    result.addedCount = 1;
    result.removedCount = 1;
    const auto runs = WhatChangedModel::markedText(result.pieces);
    // Fatal on a mismatch, because the next check indexes into the runs.
    ASSERT_EQ(runs.size(), 5u);
    // A run carries its own trailing space, so joining the runs needs no separator and ends in a
    // space.
    EXPECT_EQ(runs[1], (WhatChangedModel::Run{"tomorrow ", Change::removed}));
    std::string joined;
    for (const auto& run : runs) joined += run.text;
    EXPECT_EQ(joined, "meet tomorrow café bleu today ");
    // Colour cannot be heard, so a changed word is announced by its kind and closed with a comma,
    // while kept words are read bare.
    EXPECT_EQ(WhatChangedModel::spokenText(result.pieces), "meet taken out, tomorrow, café bleu added, today,");
}

TEST(WhatChangedView, ShowsWordsOnlyWhenAWordChanged) {
    ensureApplication();
    // Only a capital and a full stop differ, so no marked text is created and the accessor returns
    // null.
    WhatChangedView unchanged(diff("see you at noon", "See you at noon."));
    EXPECT_EQ(unchanged.markedText(), nullptr);
    WhatChangedView empty(WordDiffResult{});
    EXPECT_EQ(empty.markedText(), nullptr);
    EXPECT_EQ(empty.summary()->text(), "There is nothing to compare: no raw transcript was kept.");

    WhatChangedView changed(diff("so um i think we should meet at the cafe", "I think we should meet at the café tomorrow."));
    ASSERT_NE(changed.markedText(), nullptr);
    // The accessible name follows the spoken form; "so" is the first word removed, so it leads.
    EXPECT_TRUE(changed.markedText()->accessibleName().startsWith("taken out, so,"));
    const QImage image = renderOverDesktop(changed);
    EXPECT_FALSE(image.isNull());
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        image.save(QString::fromUtf8(dir) + "/what-changed.png");
}

TEST(WhatChangedView, LongDictationWrapsWithinTheWidestLine) {
    ensureApplication();
    std::string heard, ended;
    // Every seventh word from 0 to 294 is replaced, which gives 43 changes spread through the
    // text.
    for (int i = 0; i < 300; ++i) {
        heard += "word" + std::to_string(i) + " ";
        ended += (i % 7 == 0 ? "other" : "word") + std::to_string(i) + " ";
    }
    WhatChangedView view(diff(heard, ended));
    // heightForWidth is negative for a widget without height-for-width, hence the fallback of 800.
    view.resize(1400, view.heightForWidth(1400) > 0 ? view.heightForWidth(1400) : 800);
    view.adjustSize();
    // adjustSize may change the width, so 1400 is set again with the hinted height.
    view.resize(1400, view.sizeHint().height());
    ASSERT_NE(view.markedText(), nullptr);
    EXPECT_LE(view.markedText()->width(), int(WhatChangedModel::maximumTextWidth));
    // At an equal width of 720, being over five times as tall as the summary shows that the text
    // wraps.
    EXPECT_GT(view.markedText()->heightForWidth(720), 5 * view.summary()->heightForWidth(720));
}

} // namespace
} // namespace quillotte::testing
