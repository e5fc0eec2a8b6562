#pragma once

#include "Platform/Accessibility/TextFieldAccess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace quillotte::platform {

// The field a contract case asks its backend to show, focused: offsets in
// UTF-16 units; a selection of length 0 is the caret.
struct ContractField {
    std::string text;
    TextRange selection;
    // textField, textArea (multi-line) or password.
    FieldRole role = FieldRole::textField;
    // An Edit menu whose Copy puts the field's selection on the clipboard.
    bool editMenu = false;
};

// The field as its own application sees it, not through the interface.
struct OwnFieldView {
    std::string text;
    TextRange selection;
    friend bool operator==(const OwnFieldView&, const OwnFieldView&) = default;
};

inline void PrintTo(const OwnFieldView& view, std::ostream* out) {
    *out << "\"" << view.text << "\" selecting " << view.selection.location << "+" << view.selection.length;
}

// What every backend of the text-field access does, run against the fake and
// against the real one on the test desktop. A backend type is default
// constructible and provides:
//   TextFieldAccess& access();
//   void show(const ContractField&);  // focused and answering on return;
//                                     // fails the test otherwise
//   std::optional<OwnFieldView> ownView();
//   void close();                     // the field's window goes away
//   std::int32_t processIdentifier(); // of the field's application
//   std::optional<std::string> copied(); // the clipboard's text
template <class Backend>
class TextFieldAccessContract : public ::testing::Test {
protected:
    // The focused field, once `field` is shown.
    std::unique_ptr<FocusedTextField> show(const ContractField& field) {
        backend.show(field);
        if (::testing::Test::HasFatalFailure()) return nullptr;
        auto focused = backend.access().focusedField();
        EXPECT_TRUE(focused) << "no focused field after it was shown";
        return focused;
    }
    // Another application answers in its own time: true as soon as the
    // field's own view is `expected`.
    ::testing::AssertionResult ownViewIs(const OwnFieldView& expected) {
        std::optional<OwnFieldView> seen;
        if (eventually([&] { return (seen = backend.ownView()) == expected; })) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "the field itself holds ";
        if (seen)
            failure << "\"" << seen->text << "\" selecting " << seen->selection.location << "+"
                    << seen->selection.length;
        else
            failure << "nothing it would tell";
        return failure;
    }
    static bool eventually(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    Backend backend;
};

TYPED_TEST_SUITE_P(TextFieldAccessContract);

TYPED_TEST_P(TextFieldAccessContract, TheAccessIsTrustedOnTheDesktop) {
    EXPECT_TRUE(this->eventually([&] { return this->backend.access().isTrusted(); }));
}

// Offsets are UTF-16 units whatever the toolkit counts in: an emoji is two.
TYPED_TEST_P(TextFieldAccessContract, ReadsTheValueTheCaretAndTheSelection) {
    const struct {
        std::string text;
        TextRange selection;
        FieldRole role;
        std::string selected;
    } cases[] = {
        {"call me jon tomorrow", {8, 3}, FieldRole::textField, "jon"},
        {"hello world", {5, 0}, FieldRole::textField, ""},
        {"Grüße 😀 zwei", {9, 4}, FieldRole::textField, "zwei"},
        {"Grüße 😀 zwei", {6, 2}, FieldRole::textField, "😀"},
        {"first line\nsecond 😀 line", {21, 4}, FieldRole::textArea, "line"},
        {"", {0, 0}, FieldRole::textField, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto field = this->show({c.text, c.selection, c.role});
        ASSERT_TRUE(field);
        EXPECT_EQ(field->role(), c.role);
        // What the desktop last told may lag behind, but never names another field's role.
        const auto known = this->backend.access().knownFocusedFieldRole();
        EXPECT_TRUE(!known || *known == c.role) << static_cast<int>(*known);
        EXPECT_EQ(field->value(), c.text);
        EXPECT_EQ(field->selectedRange(), c.selection);
        EXPECT_EQ(field->text(c.selection), c.selected);
    }
}

TYPED_TEST_P(TextFieldAccessContract, ReadsAnyRangeOfTheTextButNoNegativeOne) {
    const auto field = this->show({"Café 😀 naïve", {0, 0}});
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text({0, 4}), "Café");
    EXPECT_EQ(field->text({5, 2}), "😀");
    EXPECT_EQ(field->text({8, 5}), "naïve");
    EXPECT_EQ(field->text({3, 0}), "");
    EXPECT_EQ(field->text({-1, 2}), std::nullopt);
    EXPECT_EQ(field->text({2, -1}), std::nullopt);
    // Reading selects nothing.
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 0}));
}

// What a password field holds is never read.
TYPED_TEST_P(TextFieldAccessContract, APasswordFieldTellsItsRoleAndNoValue) {
    const auto field = this->show({"hunter2", {7, 0}, FieldRole::password});
    ASSERT_TRUE(field);
    EXPECT_EQ(field->role(), FieldRole::password);
    const auto known = this->backend.access().knownFocusedFieldRole();
    EXPECT_TRUE(!known || *known == FieldRole::password) << static_cast<int>(*known);
    EXPECT_EQ(field->value(), std::nullopt);
}

TYPED_TEST_P(TextFieldAccessContract, SelectingMovesTheSelectionAndTheCaretInTheFieldItself) {
    const std::string text = "Grüße 😀 zwei drei";
    const auto field = this->show({text, {0, 0}});
    ASSERT_TRUE(field);
    for (const TextRange range :
         {TextRange{9, 4}, TextRange{6, 2}, TextRange{8, 0}, TextRange{0, 5}, TextRange{18, 0}, TextRange{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << range.location << "+" << range.length);
        EXPECT_TRUE(field->select(range));
        EXPECT_EQ(field->selectedRange(), range);
        EXPECT_TRUE(this->ownViewIs({text, range}));
    }
    EXPECT_FALSE(field->select({-1, 2}));
    EXPECT_FALSE(field->select({2, -1}));
    EXPECT_FALSE(field->select({0, 100}));
    EXPECT_FALSE(field->select({100, 0}));
    EXPECT_FALSE(field->select({7, 0})) << "in the middle of the emoji";
    EXPECT_TRUE(this->ownViewIs({text, {0, 0}}));
    EXPECT_EQ(field->value(), text);
}

// The text goes over the selection, or in at the caret, and the caret ends
// after it, counted in UTF-16 units; the rest of the text stays.
TYPED_TEST_P(TextFieldAccessContract, WritingReplacesTheSelectionAndLeavesTheCaretAfterTheText) {
    const struct {
        ContractField field;
        std::string written;
        std::string expected;
        std::int64_t caret;
    } cases[] = {
        {{"call me jon tomorrow", {8, 3}}, "John", "call me John tomorrow", 12},
        {{"hello world", {5, 0}}, ", dear", "hello, dear world", 11},
        {{"hello", {0, 0}}, "oh ", "oh hello", 3},
        {{"", {0, 0}}, "the first words", "the first words", 15},
        {{"Café 😀 naïve", {5, 2}}, "✓ 😀 über", "Café ✓ 😀 über naïve", 14},
        {{"Grüße", {5, 0}}, " 日本 😀", "Grüße 日本 😀", 11},
        {{"first line\nsecond", {17, 0}, FieldRole::textArea}, "\nthird 😀", "first line\nsecond\nthird 😀", 26},
        // The same text over itself: the value stays, the caret moves past it.
        {{"say yes now", {4, 3}}, "yes", "say yes now", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto field = this->show(c.field);
        ASSERT_TRUE(field);
        const auto written = field->replaceSelection(c.written, c.field.text, c.field.selection);
        EXPECT_TRUE(written) << (written ? 0 : written.error());
        EXPECT_EQ(field->value(), c.expected);
        EXPECT_EQ(field->selectedRange(), (TextRange{c.caret, 0}));
        EXPECT_TRUE(this->ownViewIs({c.expected, {c.caret, 0}}));
    }
}

// One dictation after another lands in order, each after the last.
TYPED_TEST_P(TextFieldAccessContract, WritesFollowOneAnother) {
    const auto field = this->show({"", {0, 0}});
    ASSERT_TRUE(field);
    for (const std::string words : {"send the report", " to anna", " by friday 😀"}) {
        const auto value = field->value();
        const auto selection = field->selectedRange();
        ASSERT_TRUE(value && selection);
        const auto written = field->replaceSelection(words, *value, *selection);
        EXPECT_TRUE(written) << (written ? 0 : written.error());
    }
    EXPECT_EQ(field->value(), "send the report to anna by friday 😀");
    EXPECT_TRUE(this->ownViewIs({"send the report to anna by friday 😀", {36, 0}}));
}

// A field that is no longer as the writer read it (the user typed, pressed
// Return or moved the caret in between) is not written: whatever it holds
// stays, and the writer hears why.
TYPED_TEST_P(TextFieldAccessContract, AFieldThatMovedOnSinceItWasReadIsNotWritten) {
    const auto field = this->show({"first line\n", {11, 0}, FieldRole::textArea});
    ASSERT_TRUE(field);
    struct Read {
        const char* name;
        std::string value;
        TextRange selection;
    };
    const Read stale[] = {
        {"beforeReturn", "first line", {10, 0}},
        {"caretElsewhere", "first line\n", {5, 0}},
        {"selectionSince", "first line\n", {11, 0}},
    };
    ASSERT_TRUE(field->select({0, 5}));
    ASSERT_TRUE(this->ownViewIs({"first line\n", {0, 5}}));
    for (const Read& read : stale) {
        SCOPED_TRACE(read.name);
        const auto written = field->replaceSelection(" second", read.value, read.selection);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), errorNumber(TextFieldWriteFailure::fieldChanged));
        EXPECT_EQ(field->value(), "first line\n");
    }
    EXPECT_TRUE(this->ownViewIs({"first line\n", {0, 5}}));
}

// A field handed out earlier asks its application again on every call: once
// the window is gone, it answers none or false, and nothing claims success.
TYPED_TEST_P(TextFieldAccessContract, AFieldWhoseWindowWentAwayAnswersNothing) {
    const auto field = this->show({"soon gone", {4, 0}});
    ASSERT_TRUE(field);
    this->backend.close();
    EXPECT_TRUE(this->eventually([&] { return !field->value(); }));
    EXPECT_EQ(field->selectedRange(), std::nullopt);
    EXPECT_EQ(field->text({0, 4}), std::nullopt);
    EXPECT_FALSE(field->select({0, 0}));
    EXPECT_FALSE(field->replaceSelection("words", "soon gone", {4, 0}));
    // Whatever is focused now is not that field.
    const auto now = this->backend.access().focusedField();
    EXPECT_TRUE(!now || now->value() != "soon gone");
}

// Titles are compared ignoring case, and only the menus of the application
// with that process count.
TYPED_TEST_P(TextFieldAccessContract, PressesAnItemOfTheApplicationsEditMenu) {
    const auto field = this->show({"copy this word", {10, 4}, FieldRole::textField, true});
    ASSERT_TRUE(field);
    TextFieldAccess& access = this->backend.access();
    const std::int32_t process = this->backend.processIdentifier();
    EXPECT_FALSE(access.pressMenuItem(process, "Edit", "Reticulate"));
    EXPECT_FALSE(access.pressMenuItem(process, "Fruit", "Copy"));
    EXPECT_FALSE(access.pressMenuItem(process + 100000, "Edit", "Copy"));
    EXPECT_TRUE(access.pressMenuItem(process, "edit", "COPY"));
    std::optional<std::string> copied;
    EXPECT_TRUE(this->eventually([&] { return (copied = this->backend.copied()) == "word"; }))
        << "the clipboard holds " << copied.value_or("nothing");
}

REGISTER_TYPED_TEST_SUITE_P(TextFieldAccessContract, TheAccessIsTrustedOnTheDesktop,
                            ReadsTheValueTheCaretAndTheSelection, ReadsAnyRangeOfTheTextButNoNegativeOne,
                            APasswordFieldTellsItsRoleAndNoValue, SelectingMovesTheSelectionAndTheCaretInTheFieldItself,
                            WritingReplacesTheSelectionAndLeavesTheCaretAfterTheText, WritesFollowOneAnother,
                            AFieldThatMovedOnSinceItWasReadIsNotWritten, AFieldWhoseWindowWentAwayAnswersNothing,
                            PressesAnItemOfTheApplicationsEditMenu);

} // namespace quillotte::platform
