/*
 * Reads import files whole and writes exports through a temporary file that replaces the target
 * only on commit.
 */
#include "DictationUI/Personalization/PersonalizationFiles.h"

#include "DictationUI/Kit/ExportedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quillotte::PersonalizationFiles {

std::optional<std::string> read(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The explicit length keeps zero bytes inside the file; an empty file gives an empty string,
    // not none.
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

bool write(const std::string& path, const PersonalizationExportDocument& document) {
    const ExportedFile exported(path);
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    const std::string& bytes = document.bytes();
    // Returning before commit discards the temporary file, so an earlier file at this path stays
    // as it was.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) return false;
    if (!file.commit()) return false;
    exported.finish();
    return true;
}

bool isJSONPath(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).suffix().toLower() == QLatin1String("json");
}

} // namespace quillotte::PersonalizationFiles
