#include "Platform/Pasteboard/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>

namespace quillotte::platform {

struct QtPasteboard::Impl {
    QClipboard* clipboard = nullptr;
    std::int64_t count = 0;
    QMetaObject::Connection connection;
};

QtPasteboard::QtPasteboard() : d(std::make_unique<Impl>()) {
    d->clipboard = QGuiApplication::clipboard();
    Impl* impl = d.get();
    d->connection = QObject::connect(d->clipboard, &QClipboard::changed, [impl](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) ++impl->count;
    });
}

QtPasteboard::~QtPasteboard() { QObject::disconnect(d->connection); }

std::int64_t QtPasteboard::changeCount() { return d->count; }

std::vector<PasteboardItem> QtPasteboard::items() {
    const QMimeData* data = d->clipboard->mimeData(QClipboard::Clipboard);
    if (!data) return {};
    const QStringList formats = data->formats();
    if (formats.isEmpty()) return {};
    PasteboardItem item;
    const std::string textType(plainTextType);
    for (const QString& format : formats) {
        // Qt names the text "text/plain" whatever target it came in; it is
        // kept once, as UTF-8 under the plain-text type.
        if (format == "text/plain" || format.toStdString() == textType) {
            if (!item.data(textType)) item.set(textType, data->text().toStdString());
            continue;
        }
        const QByteArray bytes = data->data(format);
        item.set(format.toStdString(), bytes.toStdString());
    }
    return {item};
}

std::optional<std::string> QtPasteboard::string() {
    const QMimeData* data = d->clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

void QtPasteboard::clearContents() {
    const std::int64_t before = d->count;
    d->clipboard->clear(QClipboard::Clipboard);
    if (d->count == before) ++d->count;
}

bool QtPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    if (items.empty()) {
        clearContents();
        return true;
    }
    auto* data = new QMimeData;
    for (const auto& [type, bytes] : items.front().formats) {
        const QString format = QString::fromStdString(type);
        if (type == plainTextType || type == "text/plain") data->setText(QString::fromUtf8(bytes.data(), bytes.size()));
        else data->setData(format, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    const std::int64_t before = d->count;
    d->clipboard->setMimeData(data, QClipboard::Clipboard); // takes ownership
    if (d->count == before) ++d->count;
    return d->clipboard->ownsClipboard();
}

std::optional<std::string> QtPasteboard::primarySelectionText() {
    if (!d->clipboard->supportsSelection()) return std::nullopt;
    const QString text = d->clipboard->text(QClipboard::Selection);
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
}

} // namespace quillotte::platform
