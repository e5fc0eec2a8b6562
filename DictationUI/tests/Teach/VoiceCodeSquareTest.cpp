/*
 * Proves that the drawn square can be scanned, not merely that it looks right: a score is encoded,
 * rendered, read back by zbar and decoded, and must equal the score at the start.
 */
#include "DictationUI/Teach/VoiceCodeSquare.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"

#include <QPainter>

#include <gtest/gtest.h>
#include <zbar.h>

#include <optional>
#include <string>

namespace quillotte {
namespace {

// What a real QR reader (zbar) reads from the image laid on a light ground
// with room around it, as a card shows it; none when it finds no QR symbol.
std::optional<std::string> readQr(const QImage& square, int margin) {
    QImage page(square.width() + 2 * margin, square.height() + 2 * margin, QImage::Format_Grayscale8);
    page.fill(QColor(246, 244, 240));
    {
        // The inner scope ends the painter before the page's pixels are read.
        QPainter painter(&page);
        painter.drawImage(margin, margin, square);
    }
    std::string bytes;
    // QImage pads each line to a multiple of four bytes, while zbar expects rows without padding.
    // A page 150 wide has lines of 152 bytes, so only the first 150 of each are copied.
    for (int y = 0; y < page.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(page.constScanLine(y)), std::size_t(page.width()));

    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // Turns every symbology off first, then QR alone back on; the reverse order would disable QR
    // too.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(page.width()), unsigned(page.height()));
    // With no cleanup handler the buffer stays ours, so bytes must outlive the image.
    zbar::zbar_image_set_data(image, bytes.data(), bytes.size(), nullptr);
    std::optional<std::string> found;
    if (zbar::zbar_scan_image(scanner, image) > 0) {
        for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image); symbol;
             symbol = zbar::zbar_symbol_next(symbol))
            if (zbar::zbar_symbol_get_type(symbol) == zbar::ZBAR_QRCODE) {
                // Copied by length, before destroying the image frees the symbol's data.
                found = std::string(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
                break;
            }
    }
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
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
        // Four modules of four pixels each, the quiet zone the QR standard asks for.
        const std::optional<std::string> read = readQr(*square, 4 * 4);
        ASSERT_EQ(read, code);
        EXPECT_EQ(VoiceCode::decode(*read), score);
    }
}

} // namespace
} // namespace quillotte
