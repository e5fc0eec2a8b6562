/*
 * Turns the path strings of the seven marks into painter paths and fits them into a rectangle. A
 * mark's enum value is its position in the string table and in two arrays of parsed paths, one for
 * strokes and one for fills. Each array is parsed whole the first time one of its marks is asked
 * for; path() and filledPath() then only map the stored geometry.
 */
#include "DictationUI/Kinds/KindMarkShapes.h"

#include "DictationUI/Kinds/KindMarkGrid.h"

#include <array>

namespace quillotte {

namespace {

// The path strings of one mark. The views point at string literals, which live as long as the
// process, so they never dangle. Either list may be empty: most marks here have no filled parts.
struct Parts {
    std::vector<std::string_view> stroked;
    std::vector<std::string_view> filled;
};

// The entries must stand in the order of KindMarkShape, because nothing but the position ties a
// mark to its strings. emailMark has the value 5, for example, and so gets the sixth entry, the at
// sign. A new mark needs an entry at the matching place, and the array size of 7 changed here and
// in built() and its callers.
const std::array<Parts, 7>& table() {
    static const std::array<Parts, 7> parts{{
        // A speech bubble with three sound bars.
        {{"M 8 3 H 16 A 4.5 4.5 0 0 1 20.5 7.5 V 12.5 A 4.5 4.5 0 0 1 16 17 H 9 C 7.6 19.3 6.2 20.7 4.5 21.5 C 4.1 "
          "19.6 3.6 17.2 3.5 14.5 V 7.5 A 4.5 4.5 0 0 1 8 3 Z",
          "M 8.75 7.5 V 12.5", "M 12 6 V 14", "M 15.25 7.5 V 12.5"},
         {}},
        // A prompt box with a caret and a send arrow.
        {{"M 6 5.5 H 18 A 3.5 3.5 0 0 1 21.5 9 V 15 A 3.5 3.5 0 0 1 18 18.5 H 6 A 3.5 3.5 0 0 1 2.5 15 V 9 A 3.5 "
          "3.5 0 0 1 6 5.5 Z",
          "M 6.5 9 V 15", "M 16 15 V 9.25", "M 13.25 12 L 16 9.25 L 18.75 12"},
         {}},
        // A prompt chevron and a block cursor.
        {{"M 4.25 7.5 L 11.75 12 L 4.25 16.5"},
         {"M 17.25 6.5 A 1.75 1.75 0 0 1 19 8.25 V 15.75 A 1.75 1.75 0 0 1 15.5 15.75 V 8.25 A 1.75 1.75 0 0 1 17.25 "
          "6.5 Z"}},
        // Two chat bubbles.
        {{"M 4.25 10.5 H 8.75 A 3.25 3.25 0 0 1 12 13.75 V 16.25 A 3.25 3.25 0 0 1 8.75 19.5 H 5.5 C 4.5 21.2 3.4 "
          "22.3 2.1 22.9 C 1.8 21.3 1.2 19.9 1 18 V 13.75 A 3.25 3.25 0 0 1 4.25 10.5 Z",
          "M 15.25 1 H 19.75 A 3.25 3.25 0 0 1 23 4.25 V 8.5 C 22.8 10.4 22.2 11.8 21.9 13.4 C 20.6 12.8 19.5 11.7 "
          "18.5 10 H 15.25 A 3.25 3.25 0 0 1 12 6.75 V 4.25 A 3.25 3.25 0 0 1 15.25 1 Z"},
         {}},
        // An opening quotation mark over two lines of text.
        {{"M 8 5 C 8 6.4 7.7 7.3 7.1 8.1", "M 15.5 5 C 15.5 6.4 15.2 7.3 14.6 8.1", "M 3 14.5 H 21", "M 3 19 H 14"},
         {"M 5.2 6.2 A 1.9 1.9 0 1 1 5.2 10 A 1.9 1.9 0 1 1 5.2 6.2 Z",
          "M 12.7 6.2 A 1.9 1.9 0 1 1 12.7 10 A 1.9 1.9 0 1 1 12.7 6.2 Z"}},
        // An at sign.
        {{"M 15.5 12 A 3.5 3.5 0 1 1 8.5 12 A 3.5 3.5 0 1 1 15.5 12 Z",
          "M 15.5 8.5 V 13 A 2.75 2.75 0 0 0 21 13 V 12 A 9 9 0 1 0 17.16 19.37"},
         {}},
        // A hash sign.
        {{"M 9 4 V 20", "M 15 4 V 20", "M 4 9 H 20", "M 4 15 H 20"}, {}},
    }};
    return parts;
}

// Does no range check; the value must be one of the named enumerators.
std::size_t index(KindMarkShape mark) { return static_cast<std::size_t>(mark); }

std::array<QPainterPath, 7> built(bool stroked) {
    std::array<QPainterPath, 7> paths;
    // A mark whose strings do not parse gets an empty path and draws nothing, while the other
    // marks are still built.
    for (std::size_t i = 0; i < paths.size(); ++i)
        paths[i] = KindMarkGrid::geometry(stroked ? table()[i].stroked : table()[i].filled).value_or(QPainterPath());
    return paths;
}

} // namespace

KindMarkShape KindMarkShapes::forCategory(AppCategory category) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a category is added. A value outside the enumerators falls through to the normal
    // rules mark.
    switch (category) {
    case AppCategory::aiPrompt:
        return KindMarkShape::aiPromptsMark;
    case AppCategory::workChat:
        return KindMarkShape::workMessagesMark;
    case AppCategory::personalChat:
        return KindMarkShape::personalMessagesMark;
    case AppCategory::email:
        return KindMarkShape::emailMark;
    case AppCategory::prose:
        return KindMarkShape::documentsMark;
    case AppCategory::codeAndTerminal:
        return KindMarkShape::codeAndTerminalMark;
    }
    return KindMarkShape::normalRulesMark;
}

const std::vector<std::string_view>& KindMarkShapes::strokedParts(KindMarkShape mark) {
    return table()[index(mark)].stroked;
}

const std::vector<std::string_view>& KindMarkShapes::filledParts(KindMarkShape mark) {
    return table()[index(mark)].filled;
}

const QPainterPath& KindMarkShapes::strokeGeometry(KindMarkShape mark) {
    // Initialization of a local static runs once even when several threads arrive together, and
    // the array is not changed afterwards, so the returned reference stays valid.
    static const std::array<QPainterPath, 7> paths = built(true);
    return paths[index(mark)];
}

const QPainterPath& KindMarkShapes::fillGeometry(KindMarkShape mark) {
    static const std::array<QPainterPath, 7> paths = built(false);
    return paths[index(mark)];
}

QPainterPath KindMarkShapes::path(KindMarkShape mark, const QRectF& rect) {
    // Mapping returns a new path, so the shared one stays in grid units for the next rectangle.
    return KindMarkGrid::transform(rect).map(strokeGeometry(mark));
}

QPainterPath KindMarkShapes::filledPath(KindMarkShape mark, const QRectF& rect) {
    return KindMarkGrid::transform(rect).map(fillGeometry(mark));
}

} // namespace quillotte
