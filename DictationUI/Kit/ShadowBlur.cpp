/*
 * Blurs the alpha channel of an image into a soft black shadow. The alpha is copied into a float
 * buffer, boxBlur runs over it along rows and then columns three times, and the result is rounded
 * back into a new image.
 */
#include "DictationUI/Kit/ShadowBlur.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace quillotte::ShadowBlur {

namespace {

// One pass of a box blur over the alpha channel, along rows or columns.
void boxBlur(std::vector<float>& alpha, int width, int height, int radius, bool rows) {
    // The averages collect in a separate line because the sliding sum still has to subtract
    // unblurred values after their places are computed.
    std::vector<float> line(std::size_t(rows ? width : height));
    const int count = rows ? height : width;
    const int length = rows ? width : height;
    for (int i = 0; i < count; ++i) {
        auto at = [&](int j) -> float& {
            return rows ? alpha[std::size_t(i * width + j)] : alpha[std::size_t(j * width + i)];
        };
        double sum = 0;
        // Places past either end count as zero while the divisor stays 2 * radius + 1, so alpha
        // fades out at the border. With radius 1, a lone 255 becomes 85 on itself and on both
        // neighbours.
        for (int j = -radius; j <= radius; ++j) sum += (j >= 0 && j < length) ? at(j) : 0;
        for (int j = 0; j < length; ++j) {
            line[std::size_t(j)] = float(sum / (2 * radius + 1));
            const int out = j - radius, in = j + radius + 1;
            if (out >= 0) sum -= at(out);
            if (in < length) sum += at(in);
        }
        for (int j = 0; j < length; ++j) at(j) = line[std::size_t(j)];
    }
}

} // namespace

QImage blurred(const QImage& shape, double radius) {
    const int width = shape.width(), height = shape.height();
    std::vector<float> alpha(std::size_t(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) alpha[std::size_t(y * width + x)] = float(qAlpha(shape.pixel(x, y)));
    // The box reaches half the radius to either side: radius 10 gives 5, so three rounds spread
    // alpha by 15 pixels. A radius below 1 rounds to 0 and leaves the alpha unblurred.
    const int pass = int(std::round(radius / 2));
    if (pass > 0)
        for (int i = 0; i < 3; ++i) {
            boxBlur(alpha, width, height, pass, true);
            boxBlur(alpha, width, height, pass, false);
        }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, int(std::lround(alpha[std::size_t(y * width + x)]))));
    return image;
}

} // namespace quillotte::ShadowBlur
