/*
 * Finds an entry file by identifier and reads one value by scanning its lines; nothing is kept, so
 * each value() call reads the file again.
 */
#include "DictationUI/Kit/DesktopEntry.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace quillotte::DesktopEntry {

QString locate(const QString& identifier) {
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')) || identifier.startsWith(QLatin1Char('.')))
        return {};
    return QStandardPaths::locate(QStandardPaths::ApplicationsLocation, identifier + QStringLiteral(".desktop"));
}

QString value(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    // With the "=" included, the key "Name" does not match a line such as "Name[de]=".
    const QString prefix = key + QLatin1Char('=');
    bool mainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header turns matching off, so a Name in an action group is passed
            // over.
            mainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (mainGroup && line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
    }
    return {};
}

} // namespace quillotte::DesktopEntry
