#include "Platform/Pasteboard/DataControlPasteboard.h"

#include "Platform/Wayland/WaylandConnection.h"
#include "wlr-data-control-unstable-v1-client.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>

namespace quillotte::platform {

namespace {

constexpr auto ownSelectionWait = std::chrono::milliseconds(1000);
constexpr int readTimeoutMs = 1000;

// The names X11 and Wayland clients ask plain text by; written text answers
// to each of them.
const char* const textAliases[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT", "STRING"};

bool isTextAlias(std::string_view type) {
    return std::any_of(std::begin(textAliases), std::end(textAliases), [&](const char* alias) { return type == alias; });
}

} // namespace

struct DataControlPasteboard::Listeners {
    static void offerType(void* data, zwlr_data_control_offer_v1* offer, const char* type) {
        auto* self = static_cast<DataControlPasteboard*>(data);
        std::lock_guard lock(self->mutex_);
        self->offers_[offer].emplace_back(type);
    }
    static void dataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        auto* self = static_cast<DataControlPasteboard*>(data);
        {
            std::lock_guard lock(self->mutex_);
            self->offers_[offer];
        }
        zwlr_data_control_offer_v1_add_listener(offer, &offerListener, self);
    }
    // Drops an offer that is no longer the selection nor the primary one.
    static void retire(DataControlPasteboard* self, zwlr_data_control_offer_v1* old) {
        if (!old || old == self->selection_ || old == self->primary_) return;
        self->offers_.erase(old);
        zwlr_data_control_offer_v1_destroy(old);
    }
    static void selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        auto* self = static_cast<DataControlPasteboard*>(data);
        {
            std::lock_guard lock(self->mutex_);
            zwlr_data_control_offer_v1* old = self->selection_;
            self->selection_ = offer;
            retire(self, old);
            ++self->selectionEvents_;
            // Our own change was counted when we made it.
            if (self->awaitingOwnSelection_) self->awaitingOwnSelection_ = false;
            else ++self->changes_;
        }
        self->changed_.notify_all();
        self->reportActivity();
    }
    static void finished(void* data, zwlr_data_control_device_v1* device) {
        auto* self = static_cast<DataControlPasteboard*>(data);
        std::lock_guard lock(self->mutex_);
        if (self->device_ == device) self->device_ = nullptr;
        zwlr_data_control_device_v1_destroy(device);
    }
    static void primarySelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer) {
        auto* self = static_cast<DataControlPasteboard*>(data);
        std::lock_guard lock(self->mutex_);
        zwlr_data_control_offer_v1* old = self->primary_;
        self->primary_ = offer;
        retire(self, old);
    }
    static void send(void* data, zwlr_data_control_source_v1* source, const char* type, int fd) {
        auto* self = static_cast<DataControlPasteboard*>(data);
        std::optional<std::string> bytes;
        {
            std::lock_guard lock(self->mutex_);
            if (auto found = self->written_.find(source); found != self->written_.end()) {
                const PasteboardItem& item = found->second->item;
                bytes = item.data(type);
                if (!bytes && isTextAlias(type)) bytes = item.data(plainTextType);
                if (bytes) ++found->second->fetches;
            }
        }
        // The reader waits for the end of the data: write it all, then close.
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        for (std::size_t done = 0; bytes && done < bytes->size();) {
            const ssize_t n = ::write(fd, bytes->data() + done, bytes->size() - done);
            if (n <= 0) break;
            done += std::size_t(n);
        }
        ::close(fd);
        if (bytes) self->reportActivity();
    }
    static void cancelled(void* data, zwlr_data_control_source_v1* source) {
        auto* self = static_cast<DataControlPasteboard*>(data);
        std::lock_guard lock(self->mutex_);
        if (auto found = self->written_.find(source); found != self->written_.end()) {
            found->second->cancelled = true;
            self->written_.erase(found);
        }
        if (self->source_ == source) self->source_ = nullptr;
        zwlr_data_control_source_v1_destroy(source);
        self->reportActivity();
    }

    static const zwlr_data_control_offer_v1_listener offerListener;
    static const zwlr_data_control_device_v1_listener deviceListener;
    static const zwlr_data_control_source_v1_listener sourceListener;
};

const zwlr_data_control_offer_v1_listener DataControlPasteboard::Listeners::offerListener{offerType};
const zwlr_data_control_device_v1_listener DataControlPasteboard::Listeners::deviceListener{
    dataOffer, selection, finished, primarySelection};
const zwlr_data_control_source_v1_listener DataControlPasteboard::Listeners::sourceListener{send, cancelled};

std::shared_ptr<DataControlPasteboard> DataControlPasteboard::create(std::shared_ptr<WaylandConnection> connection) {
    if (!connection || !connection->dataControlManager() || !connection->seat()) return nullptr;
    std::shared_ptr<DataControlPasteboard> pasteboard(new DataControlPasteboard(connection));
    pasteboard->device_ =
        zwlr_data_control_manager_v1_get_data_device(connection->dataControlManager(), connection->seat());
    zwlr_data_control_device_v1_add_listener(pasteboard->device_, &Listeners::deviceListener, pasteboard.get());
    connection->flush();
    // The current selection comes at once; wait for it so the first
    // reading is right.
    std::unique_lock lock(pasteboard->mutex_);
    pasteboard->changed_.wait_for(lock, ownSelectionWait, [&] { return pasteboard->selectionEvents_ > 0; });
    return pasteboard;
}

DataControlPasteboard::~DataControlPasteboard() {
    std::lock_guard lock(mutex_);
    // The listeners point here: the objects go before this object does.
    for (auto& [offer, types] : offers_) zwlr_data_control_offer_v1_destroy(offer);
    offers_.clear();
    for (auto& [source, written] : written_) zwlr_data_control_source_v1_destroy(source);
    written_.clear();
    if (device_) zwlr_data_control_device_v1_destroy(device_);
    connection_->flush();
}

std::int64_t DataControlPasteboard::changeCount() {
    std::lock_guard lock(mutex_);
    return changes_;
}

std::optional<std::string> DataControlPasteboard::textTypeOf(const std::vector<std::string>& types) {
    for (const char* alias : textAliases)
        if (std::find(types.begin(), types.end(), alias) != types.end()) return std::string(alias);
    return std::nullopt;
}

std::optional<std::string> DataControlPasteboard::receive(zwlr_data_control_offer_v1* offer, const std::string& type) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
    zwlr_data_control_offer_v1_receive(offer, type.c_str(), pipeFds[1]);
    ::close(pipeFds[1]);
    connection_->flush();
    std::string bytes;
    bool ended = false;
    while (!ended) {
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, readTimeoutMs) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0) break;
        if (n == 0) ended = true;
        else bytes.append(buffer, std::size_t(n));
    }
    ::close(pipeFds[0]);
    if (!ended) return std::nullopt;
    return bytes;
}

std::vector<PasteboardItem> DataControlPasteboard::items() {
    zwlr_data_control_offer_v1* offer = nullptr;
    std::vector<std::string> types;
    {
        std::lock_guard lock(mutex_);
        // Our own content is known; reading it back is no fetch.
        if (source_) return {written_.at(source_)->item};
        offer = selection_;
        if (!offer) return {};
        types = offers_[offer];
    }
    if (types.empty()) return {};
    PasteboardItem item;
    const std::string textType(plainTextType);
    const std::optional<std::string> text = textTypeOf(types);
    for (const std::string& type : types) {
        // Text is kept once, as UTF-8 under the plain-text type.
        if (isTextAlias(type)) {
            if (!item.data(textType) && text)
                if (auto bytes = receive(offer, *text)) item.set(textType, std::move(*bytes));
            continue;
        }
        if (auto bytes = receive(offer, type)) item.set(type, std::move(*bytes));
    }
    return {item};
}

std::optional<std::string> DataControlPasteboard::string() {
    zwlr_data_control_offer_v1* offer = nullptr;
    std::vector<std::string> types;
    {
        std::lock_guard lock(mutex_);
        if (source_) return written_.at(source_)->item.data(plainTextType);
        offer = selection_;
        if (!offer) return std::nullopt;
        types = offers_[offer];
    }
    const auto type = textTypeOf(types);
    if (!type) return std::nullopt;
    return receive(offer, *type);
}

void DataControlPasteboard::setSelection(zwlr_data_control_source_v1* source) {
    std::unique_lock lock(mutex_);
    if (!device_) return;
    ++changes_;
    // Emptying an empty selection changes nothing, and the compositor tells
    // nothing: waiting for its word would hold every paste up for the whole
    // wait.
    if (!source && !selection_) return;
    awaitingOwnSelection_ = true;
    const std::int64_t before = selectionEvents_;
    zwlr_data_control_device_v1_set_selection(device_, source);
    connection_->flush();
    if (!changed_.wait_for(lock, ownSelectionWait, [&] { return selectionEvents_ != before; }))
        awaitingOwnSelection_ = false;
}

void DataControlPasteboard::clearContents() {
    {
        std::lock_guard lock(mutex_);
        source_ = nullptr;
    }
    setSelection(nullptr);
    reportActivity();
}

bool DataControlPasteboard::writeItems(const std::vector<PasteboardItem>& items) {
    if (items.empty()) {
        clearContents();
        return true;
    }
    zwlr_data_control_source_v1* source = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!device_) return false;
        source = zwlr_data_control_manager_v1_create_data_source(connection_->dataControlManager());
        if (!source) return false;
        auto written = std::make_shared<Written>();
        written->item = items.front();
        for (const auto& [type, bytes] : written->item.formats) {
            if (type == plainTextType || type == "text/plain") {
                for (const char* alias : textAliases) zwlr_data_control_source_v1_offer(source, alias);
                written->item.set(std::string(plainTextType), bytes);
            } else {
                zwlr_data_control_source_v1_offer(source, type.c_str());
            }
        }
        zwlr_data_control_source_v1_add_listener(source, &Listeners::sourceListener, this);
        written_[source] = std::move(written);
        source_ = source;
    }
    setSelection(source);
    reportActivity();
    std::lock_guard lock(mutex_);
    return source_ == source && !connection_->isLost();
}

std::int64_t DataControlPasteboard::fetchCount() {
    std::lock_guard lock(mutex_);
    if (!source_) return 0;
    return written_.at(source_)->fetches;
}

std::optional<std::string> DataControlPasteboard::primarySelectionText() {
    zwlr_data_control_offer_v1* offer = nullptr;
    std::vector<std::string> types;
    {
        std::lock_guard lock(mutex_);
        offer = primary_;
        if (!offer) return std::nullopt;
        types = offers_[offer];
    }
    const auto type = textTypeOf(types);
    if (!type) return std::nullopt;
    auto text = receive(offer, *type);
    if (text && text->empty()) return std::nullopt;
    return text;
}

} // namespace quillotte::platform
