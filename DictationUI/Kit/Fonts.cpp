#include "DictationUI/Kit/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace quillotte::Fonts {

namespace {
struct Loaded {
    QString sans;
    QString serif;
};

// Adds every file of one family found first in `dirs`; answers its family name.
QString addFamily(const QStringList& dirs, const QString& pattern) {
    for (const QString& dir : dirs) {
        QString family;
        const QStringList files = QDir(dir).entryList({pattern}, QDir::Files);
        for (const QString& file : files) {
            const int id = QFontDatabase::addApplicationFont(QDir(dir).filePath(file));
            if (id < 0) continue;
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) family = families.first();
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
        return Loaded{addFamily(dirs, QStringLiteral("NotoSans-*.ttf")),
                      addFamily(dirs, QStringLiteral("NotoSerif-*.ttf"))};
    }();
    return state;
}

QFont make(const QString& family, double pointSize, QFont::Weight weight) {
    QFont font(family);
    // A point of the views is a device-independent pixel: 96 per inch.
    font.setPointSizeF(pointSize * 72.0 / 96.0);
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

QFont serifFont(double pointSize, QFont::Weight weight, bool italic) {
    QFont font = make(serifFamily(), pointSize, weight);
    font.setItalic(italic);
    return font;
}

} // namespace quillotte::Fonts
