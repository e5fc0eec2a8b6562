#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kinds/KindMarkKind.h"

#include <QImage>

#include <cstddef>
#include <optional>

namespace quillotte {

// Kind marks as images for menu items, which show only a title and an icon.
// Each distinct kind, size, tint, appearance and pixel ratio is rendered
// once and kept for the life of the process. Main thread only.
namespace KindMarkImage {

struct Key {
    KindMarkKind kind;
    double size = 16;
    Rgba tint;
    ColorScheme colorScheme = ColorScheme::light;
    // Device pixels per point of the screen the menu opens on.
    double pixelRatio = 2;
    friend bool operator==(const Key&, const Key&) = default;
};

// The rendered mark, `size` points square at `pixelRatio`; none when
// rendering failed, which caches nothing.
std::optional<QImage> image(const KindMarkKind& kind, double size, Rgba tint, ColorScheme colorScheme,
                            double pixelRatio);
// How many images have been rendered so far (cache misses).
std::size_t renderCountForTesting();

} // namespace KindMarkImage

} // namespace quillotte
