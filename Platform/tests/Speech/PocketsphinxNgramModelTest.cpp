#include "Platform/Speech/PocketsphinxNgramModel.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace quillotte::platform {
namespace {

double probability(const NgramModel& model, std::string_view word, std::string_view before2, std::string_view before1) {
    const std::array<std::string_view, 2> history{before2, before1};
    return model.log10Probability(word, history).value_or(-99);
}

// The recogniser's own English model, read for its probabilities: the noun
// "period" is likely after words that name a span of time and unlikely
// after the end of a statement.
TEST(PocketsphinxNgramModel, ReadsTheRecognisersTrigramProbabilities) {
    auto model = PocketsphinxNgramModel::shared();
    ASSERT_TRUE(model) << "pocketsphinx-en-us is not installed";
    EXPECT_GT(probability(*model, "period", "a", "short"), -3);
    EXPECT_GT(probability(*model, "period", "the", "trial"), -3);
    EXPECT_LT(probability(*model, "period", "went", "well"), -3.5);
    EXPECT_LT(probability(*model, "period", "on", "monday"), -3.5);
    // A sentence's start and end are words of the model too.
    EXPECT_GT(probability(*model, NgramModel::sentenceEnd, "on", "monday"), -1);
    EXPECT_GT(probability(*model, "the", NgramModel::sentenceStart, NgramModel::sentenceStart), -2);
    // The history counts: the same word with a shorter history reads differently.
    const std::array<std::string_view, 1> oneWord{"short"};
    EXPECT_NE(model->log10Probability("period", oneWord), probability(*model, "period", "a", "short"));
    // A word the model lacks has no probability; one of the history is left out.
    EXPECT_EQ(model->log10Probability("qwzxv", oneWord), std::nullopt);
    EXPECT_EQ(probability(*model, "period", "qwzxv", "short"), model->log10Probability("period", oneWord));
}

TEST(PocketsphinxNgramModel, TheProcessHoldsOneCopy) {
    auto first = PocketsphinxNgramModel::shared();
    ASSERT_TRUE(first);
    EXPECT_EQ(PocketsphinxNgramModel::shared(), first);
    // A folder without the model gives none.
    TemporaryFolder empty;
    EXPECT_EQ(PocketsphinxNgramModel::shared(empty.path()), nullptr);
}

} // namespace
} // namespace quillotte::platform
