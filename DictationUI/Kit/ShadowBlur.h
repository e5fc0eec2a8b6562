#pragma once

#include <QImage>

namespace quillotte {

// Soft shadows drawn by hand, where a window has no compositor effect to
// ask: the shape's alpha blurred over the shadow's radius, as a Gaussian of
// half that deviation, which three box blurs come close to.
namespace ShadowBlur {

// `shape` in black (any alpha), with room around it for the blur (twice the
// radius holds all of it); answers black at the blurred alpha, the same size.
QImage blurred(const QImage& shape, double radius);

} // namespace ShadowBlur

} // namespace quillotte
