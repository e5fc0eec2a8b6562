/*
 * Runs the same three checks against each implementation of the known-word test that a maker type
 * supplies. SetUp asks the maker for a fresh one before each test and keeps it in `test_`, and the
 * bodies reach it through `known()`. The suite is only registered here; a source file that
 * includes it has to instantiate it with its own list of makers.
 */
#pragma once

#include "DictationCore/Personalization/KnownWordTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillotte::platform {

// What every known-word test must answer alike. `Maker::make()` gives the
// implementation, or null to skip (a backend whose dictionary is missing).
template <class Maker>
class KnownWordContract : public ::testing::Test {
protected:
    void SetUp() override {
        test_ = Maker::make();
        // A skip raised in SetUp keeps the test body from running, so `known()` never dereferences
        // null.
        if (!test_) GTEST_SKIP() << "no dictionary for this backend";
    }
    const KnownWordTest& known() const { return *test_; }

private:
    std::unique_ptr<KnownWordTest> test_;
};

TYPED_TEST_SUITE_P(KnownWordContract);

TYPED_TEST_P(KnownWordContract, OrdinaryWordsAreKnownAlsoCapitalised) {
    for (const char* word : {"house", "running", "notebook", "the", "House", "NOTEBOOK"})
        EXPECT_TRUE(this->known().isKnownWord(word)) << word;
}

TYPED_TEST_P(KnownWordContract, NamesAndNearMissesAreNot) {
    for (const char* word : {"zorbex", "zorbax", "kelvo", "notebok", "housse"})
        EXPECT_FALSE(this->known().isKnownWord(word)) << word;
}

TYPED_TEST_P(KnownWordContract, OnlySingleWordsCount) {
    // "house\n" and " house" contain a known word, so the white space alone must make them fail.
    // \xFF\xFE is not valid UTF-8.
    for (const char* text : {"", "note book", "house\n", "\xFF\xFE", " house"})
        EXPECT_FALSE(this->known().isKnownWord(text)) << text;
}

REGISTER_TYPED_TEST_SUITE_P(KnownWordContract, OrdinaryWordsAreKnownAlsoCapitalised, NamesAndNearMissesAreNot,
                            OnlySingleWordsCount);

} // namespace quillotte::platform
