#pragma once

#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Pill/PillMetrics.h"

#include <QFont>

namespace quillotte::PillType {

// Every text of the capsule is semibold.
inline constexpr QFont::Weight weight = QFont::DemiBold;

// The system font of `pointSize` at the capsule's weight.
inline QFont font(double pointSize) { return Fonts::systemFont(pointSize, weight); }
inline QFont tagFont() { return font(tagSize); }
inline QFont labelFont() { return font(labelSize); }
inline QFont actionFont() { return font(actionSize); }

} // namespace quillotte::PillType
