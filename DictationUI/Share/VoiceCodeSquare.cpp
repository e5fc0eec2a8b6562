#include "DictationUI/Share/VoiceCodeSquare.h"

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace quillotte::VoiceCodeSquare {

namespace {
using Symbol = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

using Input = std::unique_ptr<QRinput, decltype(&QRinput_free)>;

// UTF-8 in the byte mode's designator: without it readers guess the bytes'
// encoding, and a name beyond ASCII comes back garbled. Plain ASCII needs
// none, so those squares stay as small as they were.
constexpr unsigned utf8Designator = 26;

Symbol encode(std::string_view code) {
    const std::string bytes(code);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The bytes exactly as they are (8-bit mode), the smallest version that holds them.
    Input input(QRinput_new2(0, QR_ECLEVEL_M), &QRinput_free);
    if (!input) return Symbol(nullptr, &QRcode_free);
    const bool isAscii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (!isAscii && QRinput_appendECIheader(input.get(), utf8Designator) != 0) return Symbol(nullptr, &QRcode_free);
    if (QRinput_append(input.get(), QR_MODE_8, static_cast<int>(bytes.size()), data) != 0)
        return Symbol(nullptr, &QRcode_free);
    return Symbol(QRcode_encodeInput(input.get()), &QRcode_free);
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
    const int scale = std::max(1, static_cast<int>(std::floor(side / std::max(1, w))));
    QImage image(w * scale, w * scale, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    image.fill(Qt::white);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            // The low bit of each module byte: 1 is dark.
            if (!(symbol->data[y * w + x] & 1)) continue;
            for (int dy = 0; dy < scale; ++dy) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y * scale + dy));
                for (int dx = 0; dx < scale; ++dx) line[x * scale + dx] = qRgb(0, 0, 0);
            }
        }
    return image;
}

} // namespace quillotte::VoiceCodeSquare
