#include "DictationUI/Kit/Painting.h"

#include "DictationUI/Kit/Fonts.h"

namespace quillotte::Painting {

QFont font(const TextStyle& style, double scale) {
    const auto weight = static_cast<QFont::Weight>(style.weight);
    QFont f = style.face == TextStyle::Face::serif ? Fonts::serifFont(style.size * scale, weight, style.italic)
                                                    : Fonts::systemFont(style.size * scale, weight);
    f.setItalic(style.italic);
    if (style.smallCaps) f.setCapitalization(QFont::SmallCaps);
    if (style.tracking != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking * scale);
    return f;
}

QColor ink(const TextStyle& style, const ViewEnvironment& environment) {
    switch (style.ink) {
    case TextStyle::Ink::inherited: return primary(environment);
    case TextStyle::Ink::quiet: return primary(environment, style.inkOpacity);
    case TextStyle::Ink::tint: return style.tint ? toQColor(*style.tint) : primary(environment);
    }
    return primary(environment);
}

} // namespace quillotte::Painting
