/*
 * Pins down two helpers around a delivered dictation: the record of the last one and the test for
 * text worth delivering. The record cases build their input through one helper, then vary the
 * clock, the app identifier or a single field and compare. The delivery cases feed short strings
 * to both text functions, which have to agree: text that counts as nothing yields no value, and
 * other text comes back whole.
 */
#include "DictationCore/Session/DictationDelivery.h"
#include "DictationCore/Insertion/LastDictationRecord.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

const Date kDelivered{800'000'000};

// The default stands for a record with a known app; passing std::nullopt gives one without, which
// the identifier cases need.
LastDictationRecord record(std::optional<std::string> bundleID = "org.gnome.TextEditor") {
    return LastDictationRecord{"Hello there.", std::move(bundleID), kDelivered, InsertionStrategy::accessibilityWrite,
                               false, std::nullopt, false};
}

TEST(LastDictationRecord, RecencyIncludesBothEndsOfTheWindow) {
    const auto r = record();
    const std::optional<std::string> app = "org.gnome.TextEditor";
    EXPECT_TRUE(r.isFresh(kDelivered, app));
    // The window is 120 seconds with the limit included: an age of 120 passes and 120.001 does
    // not.
    EXPECT_TRUE(r.isFresh(kDelivered.advanced(120), app));
    EXPECT_FALSE(r.isFresh(kDelivered.advanced(120.001), app));
    EXPECT_FALSE(r.isFresh(kDelivered.advanced(-0.5), app)) << "a record from the future is not recent";
}

TEST(LastDictationRecord, RecencyNeedsTheSameIdentifierExactly) {
    const Date now = kDelivered.advanced(10);
    EXPECT_FALSE(record().isFresh(now, std::nullopt));
    EXPECT_FALSE(record(std::nullopt).isFresh(now, "org.gnome.TextEditor"));
    // Two missing identifiers do not match, although two empty optionals compare equal, so a plain
    // comparison of the optionals is not enough.
    EXPECT_FALSE(record(std::nullopt).isFresh(now, std::nullopt));
    EXPECT_FALSE(record().isFresh(now, "org.gnome.texteditor"));
    auto tombstone = record();
    tombstone.isTombstone = true;
    EXPECT_TRUE(tombstone.isFresh(now, "org.gnome.TextEditor")) << "the recency test ignores tombstones";
}

TEST(LastDictationRecord, EqualityCoversEveryField) {
    const auto base = record();
    // Each function changes one field, in the order of the initialiser above. The lambdas capture
    // nothing, so they convert to plain function pointers.
    const std::vector<void (*)(LastDictationRecord&)> changes = {
        [](LastDictationRecord& r) { r.text = "Hello."; },
        [](LastDictationRecord& r) { r.bundleID = std::nullopt; },
        [](LastDictationRecord& r) { r.time = r.time.advanced(1); },
        [](LastDictationRecord& r) { r.method = InsertionStrategy::paste; },
        [](LastDictationRecord& r) { r.isTombstone = true; },
        [](LastDictationRecord& r) { r.replacedBefore = ""; },
        [](LastDictationRecord& r) { r.endsWithSpokenStop = true; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A fresh copy for each change keeps differences from piling up, so a failure points at
        // one field.
        auto changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << "field " << i;
    }
    // The two spellings differ in bytes, six against five in UTF-8, yet the records must be equal;
    // comparing raw strings would fail here.
    auto decomposed = base;
    decomposed.replacedBefore = "cafe\u0301";
    auto composed = base;
    composed.replacedBefore = "caf\u00e9";
    EXPECT_EQ(decomposed, composed);
}

TEST(DictationDelivery, NothingMeaningfulInWhitespaceAndPunctuation) {
    for (const char* text : {"", "   ", " \n\r\n ", "\u2028\u00a0", ".", "?!", "\u2014 -", ", ,", "\u2026", "...",
                             "\u00bf\u00a1"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(DictationDelivery::isWhitespaceOrPunctuationOnly(text));
        EXPECT_EQ(DictationDelivery::meaningfulText(text), std::nullopt);
    }
}

TEST(DictationDelivery, LettersDigitsSymbolsAndEmojiAreMeaningfulAndKeptUntrimmed) {
    // One meaningful character is enough, as in the ellipsis followed by a letter. Currency and
    // plus signs are symbols in Unicode, not punctuation.
    for (const char* text : {"a", "\u2026a", "$", "\u20ac", "+", "7", "\U0001F600", "\U0001F44D\U0001F3FD",
                             "  word. ", "\u00e9"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DictationDelivery::meaningfulText(text), std::string(text));
    }
}

TEST(DictationDelivery, ATabIsNotAmongTheWhiteSpaceThatCountsAsNothing) {
    // A newline alone counts as nothing, so in the last string it is the tab that makes the text
    // meaningful.
    for (const char* text : {"\t", " \t.", "\t\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DictationDelivery::isWhitespaceOrPunctuationOnly(text));
        EXPECT_EQ(DictationDelivery::meaningfulText(text), std::string(text));
    }
}

} // namespace
} // namespace quillotte
