#pragma once

#include <QFont>
#include <QString>

namespace quillotte {

// The fonts of the views: the system font is Noto Sans and its serif design
// Noto Serif (Debian's fonts-noto-core), loaded by file so that every machine
// renders the same. Fonts are looked for in $QUILLOTTE_FONTS_DIR, then in
// Debian's folder. Both families have tabular digits of their own. Main
// thread; needs a QGuiApplication.
namespace Fonts {

// Loads the font files once; answers whether Noto Sans is available.
bool load();
// Whether Noto Serif is available.
bool hasSerif();
// The family names the views use ("Noto Sans", "Noto Serif", or Qt's default
// when the files are missing).
QString systemFamily();
QString serifFamily();
// The system font at a point size and weight. Debian ships both families in
// regular and bold only, so a semibold asks for 600 and gets the nearest.
QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal);
// The serif design at a point size, weight and slant.
QFont serifFont(double pointSize, QFont::Weight weight = QFont::Normal, bool italic = false);
// The monospaced design of the system font at a point size.
QFont monospacedFont(double pointSize, QFont::Weight weight = QFont::Normal);

// The one way a view sizes a font: in its points, each a device-independent
// pixel (96 per inch), which Qt's own points (72 per inch) are not.
void setSize(QFont& font, double pointSize);
// A font's size in the views' points.
double size(const QFont& font);

} // namespace Fonts

} // namespace quillotte
