#pragma once

#include "DictationUI/Design/DynamicColor.h"

namespace quillotte {

// The colours of finished things in the voice-training course: a done
// level's fill, its strokes and its ink.
namespace TeachColors {
inline constexpr DynamicColor doneFill{Rgba::fromHex(0x2F8F5B), Rgba::fromHex(0x3FAE72)};
inline constexpr DynamicColor doneGraphic{Rgba::fromHex(0x2F8F5B), Rgba::fromHex(0x5CC58A)};
inline constexpr DynamicColor doneInk{Rgba::fromHex(0x1F6E43), Rgba::fromHex(0x7ED9A4)};
} // namespace TeachColors

} // namespace quillotte
