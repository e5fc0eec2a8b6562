#pragma once

#include <QFont>
#include <QString>

namespace quillotte {

// The system font of the views: Noto Sans (Debian's fonts-noto-core), loaded
// by file so that every machine renders the same. Fonts are looked for in
// $QUILLOTTE_FONTS_DIR, then in Debian's folder. Main thread; needs a
// QGuiApplication.
namespace Fonts {

// Loads the font files once; answers whether Noto Sans is available.
bool load();
// The family name the views use ("Noto Sans", or Qt's default when the
// files are missing).
QString systemFamily();
// The system font at a point size and weight. Debian ships Noto Sans in
// regular and bold only, so a semibold asks for 600 and gets the nearest.
QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal);

} // namespace Fonts

} // namespace quillotte
