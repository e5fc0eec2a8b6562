#pragma once

#include "DictationUI/Kinds/KindMarkKind.h"

#include <optional>

namespace quillotte {

class AnimatedValue;

// How a mark changes its kind: the new kind cross-fades in over the old one
// in 0.2 seconds, or shows at once under reduced motion.
namespace KindMarkFade {

// Shows `kind` in place of `shown`, keeping the old one in `previous` while
// `progress` runs from 0 to 1. False when `kind` is shown already.
bool begin(KindMarkKind& shown, std::optional<KindMarkKind>& previous, AnimatedValue& progress, KindMarkKind kind,
           bool reduceMotion);

} // namespace KindMarkFade

} // namespace quillotte
