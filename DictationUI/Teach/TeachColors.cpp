/*
 * Each function looks up its token on its first call and keeps the colour in its own local static;
 * later calls return a reference to that same object, and C++ runs the initialisation once even
 * when threads race.
 */
#include "DictationUI/Teach/TeachColors.h"

#include "DictationUI/Design/EditorialColors.h"

namespace quillotte {

namespace TeachColors {

const DynamicColor& doneFill() {
    static const DynamicColor color = EditorialColors::color(ColorToken::doneFill);
    return color;
}

const DynamicColor& doneGraphic() {
    static const DynamicColor color = EditorialColors::color(ColorToken::doneGraphic);
    return color;
}

const DynamicColor& doneInk() {
    static const DynamicColor color = EditorialColors::color(ColorToken::doneInk);
    return color;
}

const DynamicColor& doneOnBrand() {
    static const DynamicColor color = EditorialColors::color(ColorToken::doneOnBrand);
    return color;
}

} // namespace TeachColors

} // namespace quillotte
