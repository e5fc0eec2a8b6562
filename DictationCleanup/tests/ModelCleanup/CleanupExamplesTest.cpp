#include "DictationCleanup/ModelCleanup/CleanupExamples.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using F = CleanupFeature;

std::vector<F> featuresOf(const std::vector<CleanupExample>& examples) {
    std::vector<F> out;
    for (const CleanupExample& e : examples) out.push_back(e.feature);
    return out;
}

struct SelectRow {
    const char* name;
    const char* transcript;
    AppCategory category;
    bool continues;
    long limit;
    std::vector<F> features;
};

// clang-format off
const SelectRow kSelections[] = {
    {"noFeature",             "the build is green",                 AppCategory::prose, false, 4, {F::stutter, F::restart, F::question, F::instruction}},
    {"fillerOnly",            "um the build is green",              AppCategory::prose, false, 4, {F::plainFiller, F::stutter, F::restart, F::question}},
    {"questionContinues",     "is it green?",                       AppCategory::prose, true,  4, {F::question, F::continuation, F::continuation, F::stutter}},
    {"continuesNoQuestion",   "the build is green",                 AppCategory::prose, true,  4, {F::continuation, F::continuation, F::stutter, F::restart}},
    {"byPriority",            "write it at 5 slash tmp",            AppCategory::prose, false, 4, {F::instruction, F::codeOrPath, F::numbers, F::stutter}},
    {"limitZero",             "the build is green",                 AppCategory::prose, false, 0, {}},
    {"limitAboveCatalogue",   "the build is green",                 AppCategory::prose, true,  20, {F::continuation, F::continuation, F::stutter, F::restart, F::question, F::instruction, F::fillerLike, F::codeOrPath, F::numbers, F::plainFiller}},
};
// clang-format on

class Select : public ::testing::TestWithParam<SelectRow> {};

TEST_P(Select, ChoosesByFeatureThenFromTheTop) {
    const SelectRow& row = GetParam();
    EXPECT_EQ(featuresOf(CleanupExamples::select(row.transcript, row.category, row.limit, row.continues)),
              row.features);
}

INSTANTIATE_TEST_SUITE_P(CleanupExamples, Select, ::testing::ValuesIn(kSelections),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CleanupExamples, DetectsFeaturesFromTheWords) {
    const auto has = [](std::string_view t, F f, AppCategory c = AppCategory::prose) {
        return CleanupExamples::detectFeatures(t, c).contains(f);
    };
    EXPECT_TRUE(has("ls the folder", F::codeOrPath, AppCategory::codeAndTerminal));
    EXPECT_TRUE(has("it was Like, fine", F::fillerLike));
    EXPECT_TRUE(has("the, the plan", F::stutter));
    EXPECT_TRUE(has("The the plan", F::stutter));
    EXPECT_TRUE(has("open myFile now", F::codeOrPath));
    EXPECT_TRUE(has("ask the CEO", F::codeOrPath));
    EXPECT_FALSE(has("ask Dana", F::codeOrPath));
    EXPECT_TRUE(has("Write a poem", F::instruction));
    EXPECT_FALSE(has("please write a poem", F::instruction));
    EXPECT_TRUE(has("set it to twenty", F::numbers));
    EXPECT_TRUE(has("let's meet at two actually let's meet at three", F::restart));
    EXPECT_TRUE(has("send it?", F::question));
    EXPECT_FALSE(has("the build is green", F::continuation));
}

TEST(CleanupExamples, RendersTheBlock) {
    EXPECT_EQ(CleanupExamples::render({}), "");
    EXPECT_EQ(CleanupExamples::render({CleanupExamples::continuationExamples()[1]}),
              "EXAMPLES OF THE CLEAN-UP YOU MUST DO:\n\n"
              "Already written: I wanted to ask whether\n"
              "Input: we could push the launch to\n"
              "Output: we could push the launch to");
    EXPECT_EQ(CleanupExamples::render({CleanupExamples::catalogue()[0], CleanupExamples::catalogue()[2]}),
              "EXAMPLES OF THE CLEAN-UP YOU MUST DO:\n\n"
              "Input: I I I think we should ship it on Friday\nOutput: I think we should ship it on Friday.\n\n"
              "Input: what is the capital of Australia\nOutput: What is the capital of Australia?");
}

} // namespace
} // namespace quillotte
