#include "DictationUI/Share/VoiceCodeSquare.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationUI/tests/support/QrReader.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillotte {
namespace {

// The square laid on a light ground with room around it, as a card shows
// it, read by a real QR reader.
std::optional<std::string> readQr(const QImage& square, int margin) {
    QImage page(square.width() + 2 * margin, square.height() + 2 * margin, QImage::Format_Grayscale8);
    page.fill(QColor(246, 244, 240));
    {
        QPainter painter(&page);
        painter.drawImage(margin, margin, square);
    }
    return testing::readQr(page);
}

TEST(VoiceCodeSquare, AQrReaderReadsTheCodeBackFromTheRenderedSquare) {
    // clang-format off
    const VoiceScore scores[] = {
        {31, 12, 48, 6, "Ada"},
        {39, 60, 1200, 85, ""},
        {0, 0, 0, 0, "Zoë"},    // a name beyond ASCII travels as its UTF-8 bytes
    };
    // clang-format on
    for (const VoiceScore& score : scores) {
        const std::string code = VoiceCode::encode(score);
        SCOPED_TRACE(code);
        const int modules = VoiceCodeSquare::moduleCount(code);
        ASSERT_GT(modules, 0);
        const auto square = VoiceCodeSquare::render(code, modules * 4);
        ASSERT_TRUE(square);
        EXPECT_EQ(square->width(), modules * 4);
        const std::optional<std::string> read = readQr(*square, 4 * 4);
        ASSERT_EQ(read, code);
        EXPECT_EQ(VoiceCode::decode(*read), score);
    }
}

} // namespace
} // namespace quillotte
