#pragma once

#include <QImage>

#include <optional>
#include <string_view>

namespace quillotte {

// A voice code as a QR square a camera can read: the code's UTF-8 bytes at
// error correction level M (libqrencode), black modules on white, one pixel
// per module before scaling.
namespace VoiceCodeSquare {

// The number of modules along one side; 0 when no symbol can be made.
int moduleCount(std::string_view code);
// The symbol scaled by the largest whole factor that keeps its side within
// `side` pixels (at least 1), without smoothing; none when no symbol can be made.
std::optional<QImage> render(std::string_view code, double side);

} // namespace VoiceCodeSquare

} // namespace quillotte
