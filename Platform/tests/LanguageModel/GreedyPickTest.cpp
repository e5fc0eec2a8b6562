/*
 * Checks greedyPick against hand-made rows with known answers, then against std::max_element on
 * long random inputs. Both must return the index of the first largest value, so equal maxima
 * resolve to the lowest index.
 */
#include "Platform/LanguageModel/GreedyPick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace quillotte::platform {
namespace {

TEST(GreedyPick, TakesTheFirstLargestAsMaxElementDoes) {
    struct Row {
        const char* name;
        std::vector<float> logits;
        // An empty input gives 0, so a caller can't tell it from a maximum at index 0.
        std::size_t expected;
    };
    // clang-format off
    const Row rows[] = {
        {"empty",              {},                                         0},
        {"one",                {-3.f},                                     0},
        {"firstOfEqualMaxima", {1.f, 5.f, 2.f, 5.f, 0.f, 5.f, 1.f, 1.f, 5.f}, 1},
        {"inTheTailPastLanes", {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 7.f}, 9},
        {"atTheStart",         {9.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f}, 0},
        {"allNegative",        {-5.f, -2.f, -9.f, -2.5f, -7.f, -3.f, -8.f, -4.f, -6.f, -1.5f, -2.f}, 9},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(greedyPick(row.logits.data(), row.logits.size()), row.expected);
    }
    // The fixed seed repeats the same values on each run. Lengths run from 49152 to 49171, so
    // every remainder of a division by 16 occurs and leftover elements after full blocks are
    // covered.
    std::mt19937 random(7);
    std::normal_distribution<float> logit(0.f, 4.f);
    for (int round = 0; round < 20; ++round) {
        std::vector<float> logits(49'152 + static_cast<std::size_t>(round));
        for (float& l : logits) l = logit(random);
        EXPECT_EQ(greedyPick(logits.data(), logits.size()),
                  static_cast<std::size_t>(std::max_element(logits.begin(), logits.end()) - logits.begin()));
    }
}

} // namespace
} // namespace quillotte::platform
