/*
 * Copies the picture into a packed grey buffer, lets zbar scan it for QR codes alone, and returns
 * the text of the first one found.
 */
#include "DictationUI/tests/support/QrReader.h"

#include <zbar.h>

namespace quillotte::testing {

std::optional<std::string> readQr(const QImage& picture) {
    const QImage page = picture.convertToFormat(QImage::Format_Grayscale8);
    std::string bytes;
    // QImage pads each scan line to a multiple of four bytes, while zbar expects none: a picture
    // 21 wide has lines of 24 bytes, of which 21 are copied.
    for (int y = 0; y < page.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(page.constScanLine(y)), std::size_t(page.width()));

    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // Turns every symbology off first; in the other order this would switch QR off again.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* image = zbar::zbar_image_create();
    zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(image, unsigned(page.width()), unsigned(page.height()));
    // Without a cleanup handler zbar does not free the buffer, so `bytes` must outlive the image.
    zbar::zbar_image_set_data(image, bytes.data(), bytes.size(), nullptr);
    std::optional<std::string> found;
    if (zbar::zbar_scan_image(scanner, image) > 0) {
        for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image); symbol;
             symbol = zbar::zbar_symbol_next(symbol))
            if (zbar::zbar_symbol_get_type(symbol) == zbar::ZBAR_QRCODE) {
                found = std::string(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
                break;
            }
    }
    zbar::zbar_image_destroy(image);
    zbar::zbar_image_scanner_destroy(scanner);
    return found;
}

} // namespace quillotte::testing
