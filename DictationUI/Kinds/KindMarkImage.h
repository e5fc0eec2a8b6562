#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kinds/KindMarkKind.h"

#include <QImage>

#include <cstddef>
#include <optional>

namespace quillotte {

// Kind marks as images for menu items, which show only a title and an icon.
// Each distinct kind, size, tint and appearance is rendered once, at two
// pixels a point, and kept for the life of the process. Main thread only.
namespace KindMarkImage {

struct Key {
    KindMarkKind kind;
    double size = 16;
    Rgba tint;
    ColorScheme colorScheme = ColorScheme::light;
    friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr double scale = 2;

// The rendered mark, `size` points square at `scale` pixels a point; none
// when rendering failed, which caches nothing.
std::optional<QImage> image(const KindMarkKind& kind, double size, Rgba tint, ColorScheme colorScheme);
// How many images have been rendered so far (cache misses).
std::size_t renderCountForTesting();

} // namespace KindMarkImage

} // namespace quillotte
