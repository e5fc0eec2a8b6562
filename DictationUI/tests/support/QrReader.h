#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace quillotte::testing {

// What a real QR reader (zbar) reads from the image; none when it finds no
// QR symbol. The image is read in grey, as it stands: give a square room
// around it (a quiet zone) when it has none of its own.
std::optional<std::string> readQr(const QImage& image);

} // namespace quillotte::testing
