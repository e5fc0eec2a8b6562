/*
 * Pins down the plain value types of the cleanup code: the app categories with their stored names
 * and titles, equality of the cleanup context, and the cases and texts of engine availability.
 * Category names are checked in both directions, from case to stored name and back, so renaming or
 * reordering a case shows up here. The context tests start from one sample and change a single
 * field at a time.
 */
#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Cleanup/CleanupEngineAvailability.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

// The table fixes the order of the cases, the name each one is stored under and the title shown
// for it. A changed stored name would no longer match values written earlier, while a title can
// change without that effect.
TEST(AppCategory, CasesInOrderWithStoredNamesAndTitles) {
    struct Row {
        AppCategory category;
        std::string_view stored;
        std::string_view title;
    };
    // clang-format off
    const Row rows[] = {
        {AppCategory::aiPrompt,        "aiPrompt",        "AI prompts"},
        {AppCategory::workChat,        "workChat",        "Work messages"},
        {AppCategory::personalChat,    "personalChat",    "Personal messages"},
        {AppCategory::email,           "email",           "Email"},
        {AppCategory::prose,           "prose",           "Documents"},
        {AppCategory::codeAndTerminal, "codeAndTerminal", "Code and terminal"},
    };
    // clang-format on
    const auto cases = allCases<AppCategory>();
    // A fatal check, because the loop indexes the table with positions taken from the case list.
    ASSERT_EQ(cases.size(), std::size(rows));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(rows[i].stored);
        EXPECT_EQ(cases[i], rows[i].category);
        EXPECT_EQ(rawValue(rows[i].category), rows[i].stored);
        EXPECT_EQ(fromRawValue<AppCategory>(rows[i].stored), rows[i].category);
        EXPECT_EQ(quillotte::title(rows[i].category), rows[i].title);
        // The hash is that of the stored name, not of the enum's number.
        EXPECT_EQ(std::hash<AppCategory>{}(rows[i].category), std::hash<std::string_view>{}(rows[i].stored));
    }
}

TEST(AppCategory, UnknownStoredNamesGiveNoValue) {
    // Near misses on purpose: wrong case, a title in place of a stored name, and stray spaces.
    // Matching is exact, with no trimming or case folding.
    for (const char* raw : {"Prose", "documents", "Documents", "", " prose", "prose ", "codeandterminal"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRawValue<AppCategory>(raw), std::nullopt);
    }
}

// The values are given by position, so they must follow the member order of the context. Each call
// returns a fresh object, which lets a test alter its own copy.
CleanupContext sampleContext() {
    return CleanupContext{AppCategory::email,
                          {"Quillotte"},
                          400,
                          "org.mozilla.thunderbird",
                          true,
                          {{"pear", "pair"}},
                          {"fillers"},
                          {"Sign off with Best."},
                          QuestionMarkRule::questionMark,
                          std::nullopt};
}

TEST(CleanupContext, EqualityComparesEveryField) {
    EXPECT_EQ(sampleContext(), sampleContext());

    auto emptyWritten = sampleContext();
    emptyWritten.alreadyWritten = "";
    EXPECT_NE(sampleContext(), emptyWritten) << "absent and empty already-written text differ";

    auto otherMishearing = sampleContext();
    // The key stays the same and only the replacement differs, so comparing keys or the number of
    // entries would not be enough.
    otherMishearing.mishearings = {{"pear", "pare"}};
    EXPECT_NE(sampleContext(), otherMishearing);

    auto noTarget = sampleContext();
    noTarget.targetBundleIdentifier.reset();
    EXPECT_NE(sampleContext(), noTarget);

    auto otherRule = sampleContext();
    otherRule.questionMarkRule = QuestionMarkRule::openingWord;
    EXPECT_NE(sampleContext(), otherRule);
}

TEST(CleanupEngineAvailability, EqualityByCaseAndReason) {
    using A = CleanupEngineAvailability;
    EXPECT_EQ(A::unavailable("no model"), A::unavailable("no model"));
    EXPECT_NE(A::unavailable("no model"), A::unavailable("no server"));
    EXPECT_EQ(A::modelNotReady(), A::modelNotReady());
    // Neither value is given a reason, so the case itself has to tell them apart.
    EXPECT_NE(A::modelNotReady(), A::serverNotRunning());
    EXPECT_NE(A::available(), A::unavailable(""));
    EXPECT_EQ(caseName(A::appleIntelligenceOff()), "appleIntelligenceOff");
}

TEST(CleanupEngineAvailability, LabTexts) {
    using A = CleanupEngineAvailability;
    // An available engine has nothing to explain and gives no text. An unavailable one repeats the
    // reason it was built with, and the remaining cases have fixed wording.
    EXPECT_EQ(A::available().labText(), std::nullopt);
    EXPECT_EQ(A::unavailable("the engine is busy").labText(), "the engine is busy");
    EXPECT_EQ(A::appleIntelligenceOff().labText(), "the language model is switched off");
    EXPECT_EQ(A::deviceNotEligible().labText(), "this computer cannot run the model");
    EXPECT_EQ(A::modelNotReady().labText(), "the model is not ready yet");
    EXPECT_EQ(A::serverNotRunning().labText(), "no server is listening");
}

} // namespace
} // namespace quillotte
