/*
 * Encodes a text as a QR symbol through libqrencode and paints it as black and white pixels. Both
 * public functions encode afresh, and the symbol is freed when its owner goes out of scope.
 */
#include "DictationUI/Teach/VoiceCodeSquare.h"

#include <qrencode.h>

#include <cmath>
#include <memory>
#include <string>

namespace quillotte::VoiceCodeSquare {

namespace {
using Symbol = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

// The result is null when the library refuses the input, for instance an empty or too long one;
// callers must test it.
Symbol encode(std::string_view code) {
    const std::string bytes(code);
    // The bytes exactly as they are (8-bit mode), the smallest version that holds them.
    QRcode* symbol = QRcode_encodeData(static_cast<int>(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_M);
    return Symbol(symbol, &QRcode_free);
}
} // namespace

int moduleCount(std::string_view code) {
    const Symbol symbol = encode(code);
    return symbol ? symbol->width : 0;
}

std::optional<QImage> render(std::string_view code, double side) {
    const Symbol symbol = encode(code);
    if (!symbol || symbol->width <= 0) return std::nullopt;
    const int w = symbol->width;
    // Whole pixels per module keep the edges sharp: side 200 with 29 modules gives 6, so the image
    // is 174 wide. A side below the module count still gives 1, so the image is then larger than
    // asked.
    const int scale = std::max(1, static_cast<int>(std::floor(side / std::max(1, w))));
    QImage image(w * scale, w * scale, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    image.fill(Qt::white);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            // The low bit of each module byte: 1 is dark.
            if (!(symbol->data[y * w + x] & 1)) continue;
            // At scale 6 the module at x 2, y 1 fills columns 12 to 17 of rows 6 to 11. The cast
            // fits because Format_RGB32 stores one QRgb per pixel.
            for (int dy = 0; dy < scale; ++dy) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y * scale + dy));
                for (int dx = 0; dx < scale; ++dx) line[x * scale + dx] = qRgb(0, 0, 0);
            }
        }
    return image;
}

} // namespace quillotte::VoiceCodeSquare
