/*
 * Reads the text just before the caret, and the screen rectangle of the last characters before it,
 * through a fake accessibility service. The fixture makes one editor frontmost under a fixed
 * process id, and each test gives that process a focused field. A read is spawned on the scheduler
 * and run until idle, and the fake's list of ranges asked shows how much text was requested. A
 * read that is not allowed, not possible or too slow gives no value, which differs from the empty
 * text of a caret at the start.
 */
#include "ZudavavozIze/Session/AccessibilityCaretContextReader.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Utf16.h"
#include "Platform/Accessibility/FakeAccessibility.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Session/NoCaretContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillotte {
namespace {

using Field = platform::FakeAccessibility::Field;
using Rect = AccessibilityCaretContextReader::Rect;

// The workspace names the frontmost application by this id and the fake looks up the focused field
// by it, so both have to use the same one.
constexpr std::int32_t pid = 321;

class CaretContextReaderTest : public ::testing::Test {
public:
    CaretContextReaderTest() {
        workspace_->setFrontmostApplication(platform::RunningApplication{"org.example.Editor", pid, "Editor"});
    }

    // The caret and the selected length count UTF-16 units, as the stored text does, not bytes of
    // the string passed in.
    Field field(const std::string& text, std::int64_t caret, std::int64_t selected = 0) {
        Field f;
        f.text = toUtf16(text);
        f.selection = platform::TextRange{caret, selected};
        return f;
    }
    // The defaults describe a read that is allowed: the bundle is that of the frontmost
    // application, nothing is forbidden and no strategy is set.
    std::optional<std::string> read(std::optional<std::string> bundle = "org.example.Editor", bool forbidden = false,
                                    std::optional<InsertionStrategy> strategy = std::nullopt) {
        auto handle = spawn(scheduler_.main(), reader_.caretContext(std::move(bundle), forbidden, strategy));
        scheduler_.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        // Two optionals are nested here: the outer one says that the task has ended, and the inner
        // one, which is returned, says whether there was any context.
        return *handle.finishedValue();
    }

    ManualScheduler scheduler_;
    std::shared_ptr<platform::FakeWorkspace> workspace_ = std::make_shared<platform::FakeWorkspace>();
    std::shared_ptr<platform::FakeAccessibility> accessibility_ = std::make_shared<platform::FakeAccessibility>();
    std::shared_ptr<platform::FakeKeyboard> keyboard_ = std::make_shared<platform::FakeKeyboard>();
    // Declared last because it is built from the members above, which are initialized in the order
    // of their declaration.
    AccessibilityCaretContextReader reader_{{workspace_, accessibility_, keyboard_, scheduler_.continuousClock(),
                                             scheduler_.blocking()}};
};

TEST_F(CaretContextReaderTest, ReadsTheTextBeforeTheSelection) {
    accessibility_->setApplication(pid, field("Dear Anna, thanks", 10, 7));
    EXPECT_EQ(read(), "Dear Anna,");
    // "Dear Anna," is 10 units long, so the range asked stops where the selection starts and the
    // selected text is never requested.
    EXPECT_EQ(accessibility_->rangesAsked(), (std::vector{platform::TextRange{0, 10}}));
}

TEST_F(CaretContextReaderTest, TheWindowIsTwoHundredUnitsEndingAtTheCaret) {
    struct Row {
        std::int64_t caret;
        platform::TextRange asked;
    };
    // A caret at 500 gives the range from 300, 200 units long. A caret at 120 has fewer than 200
    // units before it, so the range starts at 0 and is 120 long.
    for (const Row& row : {Row{500, {300, 200}}, Row{120, {0, 120}}}) {
        accessibility_->setApplication(pid, field(std::string(600, 'x'), row.caret));
        const auto text = read();
        ASSERT_TRUE(text);
        EXPECT_EQ(accessibility_->rangesAsked().back(), row.asked);
        EXPECT_EQ(text->size(), static_cast<std::size_t>(row.asked.length));
    }
}

TEST_F(CaretContextReaderTest, CaretAtTheStartGivesEmptyText) {
    accessibility_->setApplication(pid, field("hello", 0));
    EXPECT_EQ(read(), "");
    // With nothing before the caret the answer is known without asking the application for text.
    EXPECT_TRUE(accessibility_->rangesAsked().empty());
}

// Each case spoils one condition of a read that would otherwise succeed, so a case that gives text
// points at the check that did not hold.
TEST_F(CaretContextReaderTest, NothingIsReadWhen) {
    struct Case {
        std::string name;
        std::optional<Field> focused;
        std::optional<std::string> bundle = "org.example.Editor";
        bool forbidden = false;
        std::optional<InsertionStrategy> strategy = std::nullopt;
        bool trusted = true;
        bool keysReadable = true;
        bool frontmost = true;
    };
    std::vector<Case> cases;
    // The reference returned points into the vector and is good only until the next case is added,
    // so each caller uses it within the same statement.
    auto add = [&](std::string name, std::optional<Field> focused) -> Case& {
        cases.push_back(Case{std::move(name), std::move(focused)});
        return cases.back();
    };
    Field password = field("secret", 6);
    password.subrole = "AXSecureTextField";
    add("passwordField", password);
    add("anotherAppInFront", field("text", 4)).bundle = "org.example.Other";
    add("noFrontmostApp", field("text", 4)).frontmost = false;
    add("notTrusted", field("text", 4)).trusted = false;
    add("keyboardNotReadable", field("text", 4)).keysReadable = false;
    add("noFocus", std::nullopt);
    Field noSelection = field("text", 4);
    noSelection.selection.reset();
    add("noSelection", noSelection);
    // The position lies far beyond the four units of the text, so it cannot be a caret.
    add("notFoundLocation", field("text", 2147483647));
    add("negativeLength", field("text", 2, -1));
    Field longer = field("text", 4);
    // Four units are asked for and five come back. Such an answer is dropped whole, not cut to
    // length.
    longer.answerOverride = std::optional<std::string>("texts");
    add("longerAnswer", longer);
    add("forbidden", field("text", 4)).forbidden = true;
    add("copyOnly", field("text", 4)).strategy = InsertionStrategy::copyOnly;
    add("noIdentifier", field("text", 4)).bundle = std::nullopt;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the fakes are set again for each case, so that nothing carries over from the one
        // before.
        accessibility_->setTrusted(c.trusted);
        keyboard_->setListenAccess(c.keysReadable ? platform::ListenAccess{platform::ListenAccess::Status::granted, ""}
                                                  : platform::ListenAccess{platform::ListenAccess::Status::denied, "x"});
        workspace_->setFrontmostApplication(
            c.frontmost ? std::optional(platform::RunningApplication{"org.example.Editor", pid, "Editor"}) : std::nullopt);
        accessibility_->setApplication(pid, c.focused);
        EXPECT_EQ(read(c.bundle, c.forbidden, c.strategy), std::nullopt);
    }
}

TEST_F(CaretContextReaderTest, ALeadingReplacementCharacterIsDropped) {
    auto f = field("abc", 3);
    // The three bytes are the UTF-8 form of the replacement character. The literal is split
    // because b and c are hex digits and would otherwise be read as part of the last escape. The
    // character counts as one unit, so the answer keeps the asked length of 3.
    f.answerOverride = std::optional<std::string>("\xEF\xBF\xBD" "bc");
    accessibility_->setApplication(pid, f);
    EXPECT_EQ(read(), "bc");
}

TEST_F(CaretContextReaderTest, AReadingFinishedAfterTheTimeLimitIsDropped) {
    accessibility_->setApplication(pid, field("some text", 9));
    // Each answer arrives just within the time left, but the whole takes longer.
    accessibility_->setOnMessage([this](std::string_view) {
        // Each message costs 40 ms on the clock, so the time adds up over the messages of one
        // read. At 10 ms each, the same field is read in time.
        auto& clock = scheduler_.continuousClock();
        clock.set(clock.now() + milliseconds(40));
    });
    EXPECT_EQ(read(), std::nullopt);
    accessibility_->setOnMessage([this](std::string_view) {
        auto& clock = scheduler_.continuousClock();
        clock.set(clock.now() + milliseconds(10));
    });
    EXPECT_EQ(read(), "some text");
}

TEST_F(CaretContextReaderTest, NoCaretContextNeverReads) {
    NoCaretContext none;
    // These arguments would allow a read in the reader above, so the missing value comes from this
    // class alone.
    auto handle = spawn(scheduler_.main(), none.caretContext("org.example.Editor", false, std::nullopt));
    scheduler_.runUntilIdle();
    EXPECT_EQ(*handle.finishedValue(), std::nullopt);
}

TEST_F(CaretContextReaderTest, RectangleUnderTheLastCharacters) {
    const std::vector<Rect> screens{{0, 0, 1280, 800}};
    // The text has 17 units: 10, the line break and 6. The last 10 before the caret start at 7,
    // and the first line ends at 11 with its break, which leaves 4 units on that line.
    auto f = field("first line\nsecond", 17);
    f.line = platform::TextRange{0, 11};
    f.lineBounds = platform::ScreenRect{100, 200, 60, 18};
    f.wholeBounds = platform::ScreenRect{10, 180, 300, 38};
    accessibility_->setApplication(pid, f);
    // The run (7, 10) runs over two lines: cut to its part on the line of its start, (7, 4).
    EXPECT_EQ(reader_.readContext(10, pid, screens, 800, milliseconds(30)), (Rect{100, 582, 60, 18}));
    EXPECT_EQ(accessibility_->rangesAsked().back(), (platform::TextRange{7, 4}));
    // Only the caret's line known: the run's start has no line, and the whole run serves.
    f.line = platform::TextRange{11, 6};
    accessibility_->setApplication(pid, f);
    // The height is turned round to count from the bottom of a screen 800 high: 800 - 180 - 38 =
    // 582. The first line's rectangle gave the same number from 800 - 200 - 18.
    EXPECT_EQ(reader_.readContext(10, pid, screens, 800, milliseconds(30)), (Rect{10, 582, 300, 38}));
    EXPECT_EQ(accessibility_->rangesAsked().back(), (platform::TextRange{7, 10}));

    // Without line support the whole run serves, if it is one line high.
    f.line.reset();
    accessibility_->setApplication(pid, f);
    EXPECT_EQ(reader_.readContext(10, pid, screens, 800, milliseconds(30)), (Rect{10, 582, 300, 38}));
    f.wholeBounds = platform::ScreenRect{10, 160, 300, 40};
    accessibility_->setApplication(pid, f);
    // A height of 40 still passes as one line and 41 does not, so the two checks stand on either
    // side of the limit.
    EXPECT_EQ(reader_.readContext(10, pid, screens, 800, milliseconds(30)), (Rect{10, 600, 300, 40}));
    f.wholeBounds = platform::ScreenRect{10, 160, 300, 41};
    accessibility_->setApplication(pid, f);
    EXPECT_EQ(reader_.readContext(10, pid, screens, 800, milliseconds(30)), std::nullopt);
    // A run of no characters has no rectangle.
    EXPECT_EQ(reader_.readContext(0, pid, screens, 800, milliseconds(30)), std::nullopt);
}

TEST(CaretRectangle, Plausibility) {
    const std::vector<Rect> screens{{0, 0, 1280, 800}};
    // A rectangle one unit wide and 200 high is accepted. The others each fail on one point: no
    // height, too wide, off the screen, no screen at all, or a coordinate that is not a number.
    EXPECT_TRUE(AccessibilityCaretContextReader::isPlausibleRect({10, 10, 1, 200}, screens));
    EXPECT_FALSE(AccessibilityCaretContextReader::isPlausibleRect({10, 10, 50, 0}, screens));
    EXPECT_FALSE(AccessibilityCaretContextReader::isPlausibleRect({10, 10, 20000, 10}, screens));
    EXPECT_FALSE(AccessibilityCaretContextReader::isPlausibleRect({2000, 10, 50, 10}, screens));
    EXPECT_FALSE(AccessibilityCaretContextReader::isPlausibleRect({10, 10, 50, 10}, {}));
    // Comparisons with NaN are false, so a check that only looks for values out of range would let
    // it through.
    EXPECT_FALSE(AccessibilityCaretContextReader::isPlausibleRect({std::nan(""), 10, 50, 10}, screens));
}

} // namespace
} // namespace quillotte
