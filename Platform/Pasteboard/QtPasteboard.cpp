#include "Platform/Pasteboard/QtPasteboard.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

namespace quillotte::platform {

namespace {

// What one write of ours has been asked for. Shared with the content, which
// Qt may keep after the pasteboard object is gone.
struct Fetches {
    std::int64_t count = 0;
    // Of those, the requests of the application in front for the content.
    std::int64_t pastes = 0;
    bool ownRead = false;
    // Tells the pasteboard's activity observers, while the pasteboard lives.
    std::weak_ptr<const std::function<void()>> report;

    void reportActivity() const {
        if (const auto r = report.lock()) (*r)();
    }
};

class CountingMimeData final : public QMimeData {
public:
    explicit CountingMimeData(std::shared_ptr<Fetches> fetches) : fetches_(std::move(fetches)) {}

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (fetches_->ownRead) return QMimeData::retrieveData(mimeType, type);
        ++fetches_->count;
        QVariant data = QMimeData::retrieveData(mimeType, type);
        fetches_->reportActivity();
        return data;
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

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Sees every request other X clients make for our clipboard before Qt
// serves it, and counts those of the application in front for the content
// (not TARGETS or TIMESTAMP) as pastes. The requestor is a window of the
// asking client; windows of one client share the bits above the server's
// resource mask, so a request comes from the application in front when its
// window and the active window (else the input focus) share them.
class SelectionRequestWatch final : public QAbstractNativeEventFilter {
public:
    SelectionRequestWatch(xcb_connection_t* connection, std::function<Fetches*()> current)
        : connection_(connection), current_(std::move(current)) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        mask_ = setup->resource_id_mask;
        root_ = xcb_setup_roots_iterator(setup).data->root;
        clipboard_ = internAtom(connection, "CLIPBOARD");
        targets_ = internAtom(connection, "TARGETS");
        timestamp_ = internAtom(connection, "TIMESTAMP");
        activeWindow_ = internAtom(connection, "_NET_ACTIVE_WINDOW");
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST) return false;
        const auto* request = reinterpret_cast<const xcb_selection_request_event_t*>(event);
        if (request->selection != clipboard_ || request->target == targets_ || request->target == timestamp_)
            return false;
        Fetches* fetches = current_();
        if (fetches && fromApplicationInFront(request->requestor)) {
            ++fetches->pastes;
            fetches->reportActivity();
        }
        return false;
    }

private:
    bool sameClient(xcb_window_t a, xcb_window_t b) const {
        return a != XCB_WINDOW_NONE && b != XCB_WINDOW_NONE && (a & ~mask_) == (b & ~mask_);
    }

    bool fromApplicationInFront(xcb_window_t requestor) const {
        xcb_get_property_reply_t* active = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, root_, activeWindow_, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t window = XCB_WINDOW_NONE;
        if (active && active->format == 32 && xcb_get_property_value_length(active) >= 4)
            window = *static_cast<const xcb_window_t*>(xcb_get_property_value(active));
        std::free(active);
        if (sameClient(requestor, window)) return true;
        xcb_get_input_focus_reply_t* focus =
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
        const xcb_window_t focused = focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
        std::free(focus);
        // PointerRoot (1) names no client.
        return focused != 1 && sameClient(requestor, focused);
    }

    xcb_connection_t* connection_;
    std::function<Fetches*()> current_;
    std::uint32_t mask_ = 0;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t targets_ = XCB_ATOM_NONE;
    xcb_atom_t timestamp_ = XCB_ATOM_NONE;
    xcb_atom_t activeWindow_ = XCB_ATOM_NONE;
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
    // On X11: who asks is known, so a paste is told from other reads.
    std::unique_ptr<SelectionRequestWatch> watch;
    // The pasteboard's own reportActivity, for the content we wrote.
    std::shared_ptr<const std::function<void()>> report;

    std::shared_ptr<Fetches> newFetches() const {
        auto made = std::make_shared<Fetches>();
        made->report = report;
        return made;
    }

    bool ownsOurPrimary() const {
        return primaryData && clipboard->ownsSelection() && clipboard->mimeData(QClipboard::Selection) == primaryData;
    }
};

QtPasteboard::QtPasteboard() : d(std::make_unique<Impl>()) {
    d->clipboard = QGuiApplication::clipboard();
    Impl* impl = d.get();
    d->report = std::make_shared<const std::function<void()>>([this] { reportActivity(); });
    d->connection = QObject::connect(d->clipboard, &QClipboard::changed, [impl](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) ++impl->count;
        (*impl->report)();
    });
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection()) {
        d->watch = std::make_unique<SelectionRequestWatch>(x11->connection(), [impl] { return impl->fetches.get(); });
        QCoreApplication::instance()->installNativeEventFilter(d->watch.get());
    }
}

QtPasteboard::~QtPasteboard() {
    QObject::disconnect(d->connection);
    if (d->watch && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(d->watch.get());
}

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
    auto fetches = d->newFetches();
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

std::int64_t QtPasteboard::pasteCount() {
    if (!d->watch) return fetchCount();
    if (!d->fetches || !d->clipboard->ownsClipboard()) return 0;
    return d->fetches->pastes;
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
    auto fetches = d->newFetches();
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
