#include "DictationUI/Kit/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace quillotte::Fonts {

namespace {
struct Loaded {
    bool ok = false;
    QString family;
};

Loaded& loaded() {
    static Loaded state = [] {
        Loaded l;
        QStringList dirs;
        const QString own = qEnvironmentVariable("QUILLOTTE_FONTS_DIR");
        if (!own.isEmpty()) dirs << own;
        dirs << QStringLiteral("/usr/share/fonts/truetype/noto");
        for (const QString& dir : dirs) {
            const QStringList files = QDir(dir).entryList({QStringLiteral("NotoSans-*.ttf")}, QDir::Files);
            for (const QString& file : files) {
                const int id = QFontDatabase::addApplicationFont(QDir(dir).filePath(file));
                if (id < 0) continue;
                const QStringList families = QFontDatabase::applicationFontFamilies(id);
                if (!families.isEmpty()) {
                    l.family = families.first();
                    l.ok = true;
                }
            }
            if (l.ok) break;
        }
        return l;
    }();
    return state;
}
} // namespace

bool load() { return loaded().ok; }

QString systemFamily() { return loaded().ok ? loaded().family : QFont().family(); }

QFont systemFont(double pointSize, QFont::Weight weight) {
    QFont font(systemFamily());
    // A point of the views is a device-independent pixel: 96 per inch.
    font.setPointSizeF(pointSize * 72.0 / 96.0);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace quillotte::Fonts
