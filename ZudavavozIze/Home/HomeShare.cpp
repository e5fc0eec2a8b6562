/*
 * Turns dictation text into a mail link or a file on disk; the two functions share no state.
 */
#include "ZudavavozIze/Home/HomeShare.h"

#include "DictationUI/Kit/ExportedFile.h"

#include <QSaveFile>

namespace quillotte::HomeShare {

QUrl mailLink(const std::string& text) {
    const QByteArray body = QByteArray::fromStdString(text).toPercentEncoding();
    // The body is already encoded: "&" is "%26" here, and encoding it again would give "%2526".
    return QUrl::fromEncoded("mailto:?body=" + body, QUrl::StrictMode);
}

tl::expected<void, std::string> saveText(const QString& path, const std::string& text) {
    const ExportedFile exported(path.toStdString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return tl::unexpected(file.errorString().toStdString());
    const auto size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size) {
        const std::string error = file.errorString().toStdString();
        file.cancelWriting();
        return tl::unexpected(error);
    }
    if (!file.commit()) return tl::unexpected(file.errorString().toStdString());
    // Reached only after commit() has put the new file in place; the error returns skip it.
    exported.finish();
    return {};
}

} // namespace quillotte::HomeShare
