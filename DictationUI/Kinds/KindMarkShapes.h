#pragma once

#include "DictationCore/Cleanup/AppCategory.h"

#include <QPainterPath>
#include <QRectF>

#include <string_view>
#include <vector>

namespace quillotte {

// The seven line marks: the normal rules and the six built-in kinds. Each is
// two lists of path data on the 24-unit grid, the parts stroked and the parts
// filled, parsed once per process on first use and afterwards only fitted
// into the rectangle being drawn. Any thread.
enum class KindMarkShape {
    normalRulesMark,
    aiPromptsMark,
    codeAndTerminalMark,
    personalMessagesMark,
    documentsMark,
    emailMark,
    workMessagesMark,
};

namespace KindMarkShapes {

KindMarkShape forCategory(AppCategory category);

const std::vector<std::string_view>& strokedParts(KindMarkShape mark);
const std::vector<std::string_view>& filledParts(KindMarkShape mark);
// In grid units; the empty path when a string of the list does not parse.
const QPainterPath& strokeGeometry(KindMarkShape mark);
const QPainterPath& fillGeometry(KindMarkShape mark);
// The geometries fitted into the rectangle (KindMarkGrid::transform).
QPainterPath path(KindMarkShape mark, const QRectF& rect);
QPainterPath filledPath(KindMarkShape mark, const QRectF& rect);

} // namespace KindMarkShapes

} // namespace quillotte
