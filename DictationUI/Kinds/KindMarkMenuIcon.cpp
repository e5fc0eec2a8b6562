/*
 * Renders a 16 point mark through the KindMarkImage cache, with tint and background following the
 * menu's palette.
 */
#include "DictationUI/Kinds/KindMarkMenuIcon.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kinds/KindMarkImage.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace quillotte {

ColorScheme menuColorScheme(const QWidget& menu) {
    // Lightness runs from 0 to 255, so the lower half counts as dark. Both tint and image use this
    // one answer.
    return menu.palette().color(QPalette::Window).lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

QIcon kindMarkMenuIcon(const KindMarkKind& kind, const QWidget& menu) {
    const ColorScheme scheme = menuColorScheme(menu);
    const Rgba tint = EditorialColors::color(ColorToken::brandGraphic).resolve(scheme);
    if (auto mark = KindMarkImage::image(kind, 16, tint, scheme)) return QIcon(QPixmap::fromImage(*mark));
    return {};
}

} // namespace quillotte
