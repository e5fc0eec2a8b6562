#pragma once

#include "DictationUI/Design/DynamicColor.h"

namespace quillotte {

// The colours of finished things in the voice-training course, named in the
// colours resource (App/Resources/Colors/EditorialColors.json) as
// "DoneFill", "DoneGraphic", "DoneInk" and "OnBrand". Each is read from the
// resource on its own first use and kept for the life of the process; reading
// one never reads the others. Main thread (the first read is safe from any).
namespace TeachColors {
// A done level tile's fill; the disc of a full coverage ring.
const DynamicColor& doneFill();
// The burst's rays beside the brand's; the path between two done levels; a done row's check mark.
const DynamicColor& doneGraphic();
// A done row's label on the path; a chapter's count once it has reached 5.
const DynamicColor& doneInk();
// The mark on a done tile and on the full coverage disc; the same colour as onBrand.
const DynamicColor& doneOnBrand();
} // namespace TeachColors

} // namespace quillotte
