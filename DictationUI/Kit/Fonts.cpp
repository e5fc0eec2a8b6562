#include "DictationUI/Kit/Fonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>

namespace quillotte::Fonts {

namespace {
struct Loaded {
    QString sans;
    QString serif;
};

// The weights the type scale uses, upright and italic. Only these files are
// loaded: the folder also holds the condensed and display cuts of the same
// family, which must not stand in for them.
const char* const kWeightFiles[] = {"Regular",  "Italic",         "Medium", "MediumItalic",
                                    "SemiBold", "SemiBoldItalic", "Bold",   "BoldItalic"};

// Adds the weights of one family found first in `dirs`; answers its family
// name (that of the regular cut).
QString addFamily(const QStringList& dirs, const QString& stem) {
    for (const QString& dir : dirs) {
        QString family;
        for (const char* weight : kWeightFiles) {
            const QString path = QDir(dir).filePath(stem + QLatin1Char('-') + QLatin1String(weight) + ".ttf");
            if (!QFileInfo::exists(path)) continue;
            const int id = QFontDatabase::addApplicationFont(path);
            if (id < 0) continue;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (family.isEmpty() && !families.isEmpty()) family = families.first();
        }
        if (!family.isEmpty()) return family;
    }
    return {};
}

Loaded& loaded() {
    static Loaded state = [] {
        QStringList dirs;
        const QString own = qEnvironmentVariable("QUILLOTTE_FONTS_DIR");
        if (!own.isEmpty()) dirs << own;
        dirs << QStringLiteral("/usr/share/fonts/truetype/noto");
        return Loaded{addFamily(dirs, QStringLiteral("NotoSans")), addFamily(dirs, QStringLiteral("NotoSerif"))};
    }();
    return state;
}

QFont make(const QString& family, double pointSize, QFont::Weight weight) {
    QFont font(family);
    setSize(font, pointSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
} // namespace

bool load() { return !loaded().sans.isEmpty(); }

bool hasSerif() { return !loaded().serif.isEmpty(); }

QString systemFamily() { return load() ? loaded().sans : QFont().family(); }

QString serifFamily() { return hasSerif() ? loaded().serif : systemFamily(); }

QFont systemFont(double pointSize, QFont::Weight weight) { return make(systemFamily(), pointSize, weight); }

void setSize(QFont& font, double pointSize) { font.setPointSizeF(pointSize * 72.0 / 96.0); }

double size(const QFont& font) { return font.pointSizeF() * 96.0 / 72.0; }

QFont monospacedFont(double pointSize, QFont::Weight weight) {
    QFont font = make(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), pointSize, weight);
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont serifFont(double pointSize, QFont::Weight weight, bool italic) {
    QFont font = make(serifFamily(), pointSize, weight);
    font.setItalic(italic);
    return font;
}

} // namespace quillotte::Fonts
