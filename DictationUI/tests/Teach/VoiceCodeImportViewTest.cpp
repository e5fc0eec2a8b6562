// The friend's code field, as laid out offscreen.
#include "DictationUI/Teach/VoiceCodeImportView.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Kit/TextBlock.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

// 13 points in the monospaced design: 13 pixels, as the other views' 13
// points are.
TEST(VoiceCodeImportView, TheCodeFieldIsThirteenPointsMonospaced) {
    testing::ensureApplication();
    VoiceCodeImportView view("", false, {});
    EXPECT_EQ(QFontInfo(view.field()->font()).pixelSize(), 13);
    // The offscreen platform may have no monospaced face to give.
    EXPECT_EQ(view.field()->font().styleHint(), QFont::Monospace);
}

// A refusal is drawn in the refusal ink (sRGB 0.70, 0.13, 0.10 in a light
// appearance), not in the brighter red of destructive buttons.
TEST(VoiceCodeImportView, ARefusalIsDrawnInTheRefusalInk) {
    testing::ensureApplication();
    VoiceCodeImportView view("not a code at all", false, {});
    view.resize(420, 700);
    view.read();
    ASSERT_TRUE(view.message().has_value());
    auto* message = view.findChild<TextBlock*>(QStringLiteral("voice.import.message"));
    ASSERT_NE(message, nullptr);
    QWidget* line = message->parentWidget();
    line->resize(400, 60);
    const QImage image = line->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto near = [](QColor c, int r, int g, int b) {
        return std::abs(c.red() - r) <= 12 && std::abs(c.green() - g) <= 12 && std::abs(c.blue() - b) <= 12;
    };
    bool refusalInk = false;
    bool destructiveRed = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            refusalInk = refusalInk || near(c, 179, 33, 26);
            destructiveRed = destructiveRed || near(c, 0xD7, 0x33, 0x2B);
        }
    EXPECT_TRUE(refusalInk);
    EXPECT_FALSE(destructiveRed);
}

// Return typed in the code field reads the code once, whatever holds the
// focus and whatever the field holds; a blank field still submits, and
// its refusal says it is not a code.
TEST(VoiceCodeImportView, ReturnReadsTheCodeOnceWhereverTheFocusIs) {
    testing::ensureApplication();
    const std::string code = VoiceCode::encode(VoiceScore::make(12, 5, 40, 3, "Ana"));
    // clang-format off
    struct Row { const char* name; std::string text; bool focusOnField; Qt::Key key; int reads; std::optional<std::string> message; };
    const Row rows[] = {
        {"codeInTheFocusedField",     code,           true,  Qt::Key_Return, 1, std::nullopt},
        {"keypadEnterInTheField",     code,           true,  Qt::Key_Enter,  1, std::nullopt},
        {"codeWithFocusOnTheButton",  code,           false, Qt::Key_Return, 1, std::nullopt},
        {"wordsInTheFocusedField",    "hello there",  true,  Qt::Key_Return, 0,
         VoiceCodeMessage::text(VoiceCodeError::notACode())},
        {"blankFieldSubmits",         "   ",          true,  Qt::Key_Return, 0,
         TeachStrings::text(TeachStrings::Key::codeErrorNotACode)},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int reads = 0;
        VoiceCodeImportView view(row.text, false, {nullptr, [&](const VoiceScore&) { ++reads; }, nullptr});
        view.resize(420, 700);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        QWidget* focus = row.focusOnField ? static_cast<QWidget*>(view.field()) : view.confirmButton();
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());
        QTest::keyClick(focus, row.key, row.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(reads, row.reads);
        EXPECT_EQ(view.message(), row.message);
        EXPECT_EQ(view.field()->text().toStdString(), row.text) << "the field keeps its text";
    }
}

} // namespace
} // namespace quillotte
