#pragma once

namespace quillotte {

// The sizes the set-up window's step views share.
namespace SetupStepLook {

// The body size of the set-up views: max(14 × reading scale, 11) points.
double bodySize(double readingScale);
// The widest a note's text column grows: 1.3 × 65 half-ems of the body size.
double noteColumnWidth(double readingScale);

} // namespace SetupStepLook

} // namespace quillotte
