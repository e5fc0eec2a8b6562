/*
 * Offsets tiles along a sine: index 2 gives +amplitude, index 6 gives -amplitude.
 */
#include "DictationUI/Design/DesignConstants.h"

#include <cmath>
#include <numbers>

namespace quillotte::PathMetrics {

double waveOffset(int index, double amplitude) { return std::sin(index * std::numbers::pi / 4) * amplitude; }

} // namespace quillotte::PathMetrics
