#include "DictationUI/Kit/Painting.h"

#include "DictationUI/Kit/Fonts.h"

namespace quillotte::Painting {

QFont font(const TextStyle& style, double scale) {
    const auto weight = static_cast<QFont::Weight>(style.weight);
    QFont f;
    switch (style.face) {
    case TextStyle::Face::system:
        f = Fonts::systemFont(style.size * scale, weight);
        break;
    case TextStyle::Face::serif:
        f = Fonts::serifFont(style.size * scale, weight, style.italic);
        break;
    case TextStyle::Face::monospaced:
        f = Fonts::monospacedFont(style.size * scale, weight);
        break;
    }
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
