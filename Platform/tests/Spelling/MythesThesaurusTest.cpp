/*
 * Checks the MyThes reader twice: against the installed English thesaurus, and against tiny index
 * and data files written to a temporary folder. The small files pin down the format exactly, while
 * the installed one shows that real entries come out in the same shape.
 */
#include "Platform/Spelling/MythesThesaurus.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

// The system's English thesaurus, read as edit by voice reads it.
TEST(MythesThesaurus, ReadsTheSensesOfAWord) {
    auto thesaurus = MythesThesaurus::shared();
    ASSERT_TRUE(thesaurus) << "mythes-en-us is not installed";
    const std::optional<Thesaurus::Entry> contract = thesaurus->entry("contract");
    ASSERT_TRUE(contract);
    // ElementsAre wants exactly this list in this order, so a part of speech repeated for a second
    // sense would fail.
    EXPECT_THAT(contract->partsOfSpeech, ElementsAre("noun", "verb"));
    // The kind of relation is cut off the term; opposites are kept apart.
    EXPECT_THAT(contract->related, Contains("written agreement"));
    EXPECT_THAT(contract->antonyms, Contains("expand"));
    EXPECT_THAT(thesaurus->entry("big")->antonyms, Contains("small"));
    // Looked up without case.
    EXPECT_EQ(thesaurus->entry("Contract"), contract);
    EXPECT_EQ(thesaurus->entry("qwzxv"), std::nullopt);
    // A second call hands back the same object instead of another copy.
    EXPECT_EQ(MythesThesaurus::shared(), thesaurus);
}

TEST(MythesThesaurus, ReadsItsFormatAndRefusesFilesMissingOrOfAnother) {
    TemporaryFolder folder;
    EXPECT_EQ(MythesThesaurus::shared(folder.path() / "th_none"), nullptr);
    // Only the offset in the index is wrong; it must be a number.
    writeFile(folder.path() / "th_bad.idx", "UTF-8\n1\nword|not a number\n");
    writeFile(folder.path() / "th_bad.dat", "UTF-8\nword|1\n(noun)|term\n");
    EXPECT_EQ(MythesThesaurus::shared(folder.path() / "th_bad"), nullptr);
    // The 6 is a byte offset into the data file: "UTF-8\n" takes bytes 0 to 5, so the entry
    // "word|1" starts at byte 6.
    writeFile(folder.path() / "th_good.idx", "UTF-8\n1\nword|6\n");
    writeFile(folder.path() / "th_good.dat",
              "UTF-8\nword|1\n(noun)|term|wide term (generic term)|opposite (antonym)\n");
    // "(generic term)" is dropped and "wide term" stays among the related words, while "(antonym)"
    // sends "opposite" to the antonyms.
    const auto good = MythesThesaurus::shared(folder.path() / "th_good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->entry("word"), (Thesaurus::Entry{{"noun"}, {"term", "wide term"}, {"opposite"}}));
}

} // namespace
} // namespace quillotte::platform
