/*
 * Turns the design's text styles and colour tokens into Qt fonts, colours and a palette. font and
 * ink each read their own part of a text style, while controlPalette resolves tokens for the
 * environment and mixes further shades from them. No colour is kept between calls, so colours and
 * palettes must be asked for again when the environment changes.
 */
#include "DictationUI/Kit/Painting.h"

#include "DictationUI/Kit/Fonts.h"

namespace quillotte::Painting {

QFont font(const TextStyle& style, double scale) {
    const auto weight = static_cast<QFont::Weight>(style.weight);
    QFont f;
    switch (style.face) {
    case TextStyle::Face::serif:
        f = Fonts::serifFont(style.size * scale, weight, style.italic);
        break;
    case TextStyle::Face::monospaced:
        f = Fonts::monospacedFont(style.size * scale, weight);
        break;
    case TextStyle::Face::system:
        f = Fonts::systemFont(style.size * scale, weight);
        break;
    }
    // Only the serif call is given the slant, so it is set here for every face.
    f.setItalic(style.italic);
    if (style.smallCaps) f.setCapitalization(QFont::SmallCaps);
    // The spacing is absolute, so it must follow the scale itself: a tracking of 2 at scale 0.5
    // adds 1 between letters.
    if (style.tracking != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking * scale);
    return f;
}

QColor ink(const TextStyle& style, const ViewEnvironment& environment) {
    switch (style.ink) {
    case TextStyle::Ink::inherited: return primary(environment);
    case TextStyle::Ink::quiet: return primary(environment, style.inkOpacity);
    // A tint style that carries no tint falls back to the primary ink.
    case TextStyle::Ink::tint: return style.tint ? toQColor(*style.tint) : primary(environment);
    }
    return primary(environment);
}

// The palette is a copy to edit: roles not set below, such as links, keep what the caller's had.
QPalette controlPalette(QPalette palette, const ViewEnvironment& environment) {
    const QColor ground = resolve(ColorToken::controlBackground, environment);
    const QColor ink = primary(environment);
    // A button stands a little lighter (or darker) than the cards it sits on.
    const auto mixed = [](const QColor& a, const QColor& b, double t) {
        // A t of 0 gives a and 1 gives b: a channel going from 0.2 towards 1.0 at 0.14 becomes 0.2
        // + 0.8 × 0.14 = 0.312. Alpha is not mixed, so the result is opaque.
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    const QColor button = environment.colorScheme == ColorScheme::dark ? mixed(ground, ink, 0.14) : ground;
    // Setting a role in one group leaves the other groups as they were, so each is filled in turn;
    // otherwise controls would change colours when their window loses focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        // The groups differ only in this colour, which serves window, field and button text;
        // grounds, bevels and highlight stay the same when disabled.
        const QColor text = disabled ? primary(environment, 0.35) : ink;
        palette.setColor(group, QPalette::Window, resolve(ColorToken::windowBackground, environment));
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, ground);
        palette.setColor(group, QPalette::AlternateBase, mixed(ground, ink, 0.05));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, primary(environment, 0.45));
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, ink);
        palette.setColor(group, QPalette::Light, mixed(button, ink, 0.2));
        palette.setColor(group, QPalette::Midlight, mixed(button, ink, 0.1));
        palette.setColor(group, QPalette::Mid, mixed(button, ground, 0.5));
        // Mixed towards black rather than the ink, which can be lighter than the ground.
        palette.setColor(group, QPalette::Dark, mixed(ground, QColor(0, 0, 0), 0.4));
        palette.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        palette.setColor(group, QPalette::Highlight, resolve(ColorToken::accent, environment));
        palette.setColor(group, QPalette::HighlightedText, resolve(ColorToken::onInk, environment));
        palette.setColor(group, QPalette::ToolTipBase, ground);
        palette.setColor(group, QPalette::ToolTipText, ink);
    }
    return palette;
}

} // namespace quillotte::Painting
