#include "Platform/Pasteboard/QtPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>

namespace quillotte::platform {

namespace {

// What one write of ours has been asked for. Shared with the content, which
// Qt may keep after the pasteboard object is gone.
struct Fetches {
    std::int64_t count = 0;
    bool ownRead = false;
};

class CountingMimeData final : public QMimeData {
public:
    explicit CountingMimeData(std::shared_ptr<Fetches> fetches) : fetches_(std::move(fetches)) {}

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (!fetches_->ownRead) ++fetches_->count;
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    std::shared_ptr<Fetches> fetches_;
};

// Marks reads of our own content as ours while it lives.
class OwnRead {
public:
    explicit OwnRead(const std::shared_ptr<Fetches>& fetches) : fetches_(fetches) {
        if (fetches_) fetches_->ownRead = true;
    }
    ~OwnRead() {
        if (fetches_) fetches_->ownRead = false;
    }
    OwnRead(const OwnRead&) = delete;
    OwnRead& operator=(const OwnRead&) = delete;

private:
    std::shared_ptr<Fetches> fetches_;
};

} // namespace

struct QtPasteboard::Impl {
    QClipboard* clipboard = nullptr;
    std::int64_t count = 0;
    QMetaObject::Connection connection;
    // The last write of ours, for as long as the clipboard holds it.
    std::shared_ptr<Fetches> fetches;
    // The same for the PRIMARY selection, with the content Qt holds for it.
    std::shared_ptr<Fetches> primaryFetches;
    const QMimeData* primaryData = nullptr;

    bool ownsOurPrimary() const {
        return primaryData && clipboard->ownsSelection() && clipboard->mimeData(QClipboard::Selection) == primaryData;
    }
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
    const OwnRead own(d->fetches);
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
    const OwnRead own(d->fetches);
    const QMimeData* data = d->clipboard->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

void QtPasteboard::clearContents() {
    d->fetches.reset();
    const std::int64_t before = d->count;
    d->clipboard->clear(QClipboard::Clipboard);
    if (d->count == before) ++d->count;
}

bool QtPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    if (items.empty()) {
        clearContents();
        return true;
    }
    if (QGuiApplication::platformName() == QStringLiteral("wayland") && !QGuiApplication::focusWindow()) return false;
    auto fetches = std::make_shared<Fetches>();
    auto* data = new CountingMimeData(fetches);
    for (const auto& [type, bytes] : items.front().formats) {
        const QString format = QString::fromStdString(type);
        if (type == plainTextType || type == "text/plain") data->setText(QString::fromUtf8(bytes.data(), bytes.size()));
        else data->setData(format, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    const std::int64_t before = d->count;
    d->clipboard->setMimeData(data, QClipboard::Clipboard); // takes ownership
    if (d->count == before) ++d->count;
    d->fetches = std::move(fetches);
    return d->clipboard->ownsClipboard();
}

std::int64_t QtPasteboard::fetchCount() {
    if (!d->fetches || !d->clipboard->ownsClipboard()) return 0;
    return d->fetches->count;
}

std::optional<std::string> QtPasteboard::primarySelectionText() {
    if (!d->clipboard->supportsSelection()) return std::nullopt;
    const OwnRead own(d->primaryFetches);
    const QString text = d->clipboard->text(QClipboard::Selection);
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
}

bool QtPasteboard::writePrimarySelection(const std::string& text) {
    // On Wayland the primary selection is not served by this backend.
    if (!d->clipboard->supportsSelection() || QGuiApplication::platformName() == QStringLiteral("wayland"))
        return false;
    auto fetches = std::make_shared<Fetches>();
    auto* data = new CountingMimeData(fetches);
    data->setText(QString::fromStdString(text));
    d->clipboard->setMimeData(data, QClipboard::Selection); // takes ownership
    d->primaryFetches = std::move(fetches);
    d->primaryData = data;
    return d->ownsOurPrimary();
}

std::int64_t QtPasteboard::primarySelectionFetchCount() {
    if (!d->primaryFetches || !d->ownsOurPrimary()) return 0;
    return d->primaryFetches->count;
}

void QtPasteboard::replaceOwnPrimarySelection(const std::optional<std::string>& text) {
    if (!d->ownsOurPrimary()) return;
    d->primaryFetches.reset();
    d->primaryData = nullptr;
    if (text)
        d->clipboard->setText(QString::fromStdString(*text), QClipboard::Selection);
    else
        d->clipboard->clear(QClipboard::Selection);
}

} // namespace quillotte::platform
