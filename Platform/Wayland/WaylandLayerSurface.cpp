/*
 * Shows the caller's pixels on an overlay-layer surface through shared-memory buffers. The first
 * present builds the surface and its layer role, then blocks until the compositor's configure has
 * been acknowledged; after that a present copies the pixels into a buffer that is not busy,
 * attaches it and commits. Hiding destroys the role but keeps the buffers, and a later present
 * builds a new role. Events arrive on the connection's thread and reach the main thread through
 * the shared part, whose mutex guards the flags, the callbacks and the set of pending frames.
 * Caller callbacks go through the post function and run with that mutex released.
 */
#include "Platform/Wayland/WaylandLayerSurface.h"

#include "Platform/Wayland/WaylandConnection.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstring>

// Last: the protocol names an argument "namespace", a C++ keyword.
#define namespace namespace_
#include "wlr-layer-shell-unstable-v1-client.h"
#undef namespace

namespace quillotte::platform {

namespace {
// Bounds how long makeRole may block its caller when no configure arrives.
constexpr auto configureWait = std::chrono::seconds(2);
// Atomic because the last reference to a shared part may be let go on the connection's thread, by
// the job dropFrames queues there.
std::atomic<int> liveSharedParts{0};
} // namespace

WaylandLayerSurface::Shared::Shared() { ++liveSharedParts; }
WaylandLayerSurface::Shared::~Shared() { --liveSharedParts; }

int WaylandLayerSurface::liveSharedPartsForTesting() { return liveSharedParts.load(); }

// The C callbacks libwayland calls for this surface's objects. The data pointer is the one given
// when the listener was added: the Shared for the layer and for frames, the Buffer itself for a
// release.
struct WaylandLayerSurface::Listeners {
    static void configure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t,
                          std::uint32_t) {
        auto* shared = static_cast<Shared*>(data);
        {
            // dropRole destroys the layer under this same mutex, so the layer checked here cannot
            // be destroyed between the check and the acknowledgement. The comparison also turns
            // away a configure meant for an earlier role.
            std::lock_guard lock(shared->mutex);
            if (!shared->alive || shared->layer != layer) return;
            zwlr_layer_surface_v1_ack_configure(layer, serial);
            shared->configured = true;
        }
        // Wakes makeRole, which waits on the main thread for the configured flag.
        shared->changed.notify_all();
    }
    static void closed(void*, zwlr_layer_surface_v1*) {}
    // Hands the slot back to freeBuffer. The flag is atomic because no mutex covers the buffers.
    static void released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
    static void frameDone(void* data, wl_callback* callback, std::uint32_t) {
        // A callback still pending holds the shared part alive (see
        // dropFrames), so it is there whenever this runs.
        std::shared_ptr<Shared> shared = static_cast<Shared*>(data)->shared_from_this();
        Post post;
        {
            // Taking the callback out of the set decides who destroys it: whoever removes it, this
            // handler or dropFrames, owns the proxy from then on, so it is destroyed once.
            std::lock_guard lock(shared->mutex);
            // Not ours any more: the surface went, and the job that drops
            // its callbacks destroys this one.
            if (shared->frames.erase(callback) == 0) return;
            wl_callback_destroy(callback);
            if (!shared->alive) return;
            post = shared->post;
        }
        // The job holds the shared part strongly and looks at the alive flag again when it runs,
        // as the surface may have been destroyed while the job was queued.
        post([shared] {
            std::function<void()> onFrame;
            {
                std::lock_guard lock(shared->mutex);
                if (!shared->alive) return;
                onFrame = shared->onFrame;
            }
            // Called on a copy and without the lock, since the callback may well call present or
            // setOnFrame, which lock the same non-recursive mutex.
            if (onFrame) onFrame();
        });
    }

    // These are static because libwayland keeps the pointer to a listener rather than a copy of
    // it.
    static const zwlr_layer_surface_v1_listener layerListener;
    static const wl_buffer_listener bufferListener;
    static const wl_callback_listener frameListener;
};

const zwlr_layer_surface_v1_listener WaylandLayerSurface::Listeners::layerListener{configure, closed};
const wl_buffer_listener WaylandLayerSurface::Listeners::bufferListener{released};
const wl_callback_listener WaylandLayerSurface::Listeners::frameListener{frameDone};

std::unique_ptr<WaylandLayerSurface> WaylandLayerSurface::create(std::shared_ptr<WaylandConnection> connection,
                                                                 Post post, std::string name) {
    // Needs the layer shell, the compositor and shared memory all at once. No surface is made here
    // yet; that waits for the first present.
    if (!connection || !connection->layerShell() || !connection->compositor() || !connection->shm()) return nullptr;
    std::unique_ptr<WaylandLayerSurface> surface(
        new WaylandLayerSurface(std::move(connection), std::move(post), std::move(name)));
    return surface;
}

WaylandLayerSurface::WaylandLayerSurface(std::shared_ptr<WaylandConnection> connection, Post post, std::string name)
    : connection_(std::move(connection)), name_(std::move(name)) {
    shared_->post = std::move(post);
}

// Marks the shared part gone before taking anything down, so that jobs already posted do nothing
// when they run. The flush at the end sends the destroy requests, which would otherwise sit in the
// client's buffer.
WaylandLayerSurface::~WaylandLayerSurface() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->alive = false;
    }
    dropRole();
    for (auto& buffer : buffers_) destroyBuffer(*buffer);
    connection_->flush();
}

void WaylandLayerSurface::setOnFrame(std::function<void()> onFrame) {
    std::lock_guard lock(shared_->mutex);
    shared_->onFrame = std::move(onFrame);
}

// Creates the surface, gives it the layer role, commits it without a buffer and waits for the
// configure. The protocol wants that order: a buffer may be attached only once the first configure
// has been acknowledged. Returns false when the wait runs out.
bool WaylandLayerSurface::makeRole() {
    surface_ = wl_compositor_create_surface(connection_->compositor());
    applyInputRegion();
    // The handler holds the shared part, never the surface: an event late
    // for a surface that went finds it gone.
    std::weak_ptr<Shared> weak = shared_;
    connection_->setPointerHandler(surface_, [weak](const WaylandPointerEvent& event) {
        auto shared = weak.lock();
        if (!shared) return;
        Post post;
        {
            std::lock_guard lock(shared->mutex);
            if (!shared->alive || !shared->onPointer) return;
            post = shared->post;
        }
        // The queued job keeps only a weak reference, so an event still in the queue does not
        // prolong the life of the shared part.
        post([weak, event] {
            auto held = weak.lock();
            if (!held) return;
            std::function<void(const WaylandPointerEvent&)> onPointer;
            {
                std::lock_guard lock(held->mutex);
                if (!held->alive) return;
                onPointer = held->onPointer;
            }
            if (onPointer) onPointer(event);
        });
    });
    // Held from before the layer exists until the wait releases it, so a configure handler on the
    // other thread cannot run its check before shared_->layer is set.
    std::unique_lock lock(shared_->mutex);
    shared_->configured = false;
    layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_->layerShell(), surface_, nullptr,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, name_.c_str());
    shared_->layer = layer_;
    zwlr_layer_surface_v1_add_listener(layer_, &Listeners::layerListener, shared_.get());
    // Anchored to the bottom edge alone, the surface is centred horizontally by the compositor.
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // -1 asks not to be moved aside for panels that reserve space, so the bottom margin counts
    // from the output's real edge.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_size(layer_, std::uint32_t(width_), std::uint32_t(height_));
    zwlr_layer_surface_v1_set_margin(layer_, 0, 0, bottomMargin_, 0);
    wl_surface_commit(surface_);
    // Without the flush the commit could stay in the client's buffer and the wait below would run
    // its full two seconds for nothing.
    connection_->flush();
    return shared_->changed.wait_for(lock, configureWait, [&] { return shared_->configured; });
}

void WaylandLayerSurface::setInputRegion(std::vector<Rect> rects) {
    // Callers may pass the same rectangles again at no cost: no region is built and nothing is
    // committed.
    if (rects == inputRegion_) return;
    inputRegion_ = std::move(rects);
    // With no surface yet the list is only stored; makeRole applies it when it creates one.
    if (!surface_) return;
    applyInputRegion();
    // Input regions take effect with the surface's next commit.
    if (shown_) {
        wl_surface_commit(surface_);
        connection_->flush();
    }
}

void WaylandLayerSurface::applyInputRegion() {
    // Empty: clicks go to what is below.
    wl_region* region = wl_compositor_create_region(connection_->compositor());
    for (const Rect& rect : inputRegion_) wl_region_add(region, rect.x, rect.y, rect.width, rect.height);
    wl_surface_set_input_region(surface_, region);
    wl_region_destroy(region);
}

void WaylandLayerSurface::setOnPointer(std::function<void(const WaylandPointerEvent&)> onPointer) {
    std::lock_guard lock(shared_->mutex);
    shared_->onPointer = std::move(onPointer);
}

// Clears the pointer handler first, then destroys the layer role before the wl_surface it belongs
// to, as the protocol demands. Works on a surface that never got a role, since both pointers are
// tested.
void WaylandLayerSurface::dropRole() {
    if (surface_) connection_->setPointerHandler(surface_, {});
    {
        std::lock_guard lock(shared_->mutex);
        shared_->layer = nullptr;
        if (layer_) zwlr_layer_surface_v1_destroy(layer_);
        if (surface_) wl_surface_destroy(surface_);
        layer_ = nullptr;
        surface_ = nullptr;
    }
    dropFrames();
}

void WaylandLayerSurface::dropFrames() {
    // The compositor drops the frame callbacks of a surface that went
    // without answering them. Their proxies go on the connection's thread,
    // which is the one that could be dispatching an answer sent before
    // (libwayland leaves a destroyed proxy's events undispatched from then
    // on), and the job keeps the shared part alive for any answer until
    // then.
    std::set<wl_callback*> frames;
    {
        std::lock_guard lock(shared_->mutex);
        // From here a late frameDone no longer finds its callback in the set and leaves the proxy
        // to the job below.
        frames.swap(shared_->frames);
    }
    if (frames.empty()) return;
    connection_->runOnEventThread([frames = std::move(frames), shared = shared_] {
        for (wl_callback* frame : frames) wl_callback_destroy(frame);
    });
}

void WaylandLayerSurface::setPlacement(int width, int height, int bottomMargin) {
    // At least 1, because the layer shell takes a size of 0 only along an axis anchored on both
    // sides, and this surface has just the bottom anchor.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    bottomMargin_ = bottomMargin;
    if (!layer_) return;
    // Size and margin are pending state: they take effect with the next commit, which the next
    // present makes.
    zwlr_layer_surface_v1_set_size(layer_, std::uint32_t(width_), std::uint32_t(height_));
    zwlr_layer_surface_v1_set_margin(layer_, 0, 0, bottomMargin_, 0);
}

void WaylandLayerSurface::destroyBuffer(Buffer& buffer) {
    if (buffer.buffer) wl_buffer_destroy(buffer.buffer);
    if (buffer.data) munmap(buffer.data, buffer.size);
    buffer.buffer = nullptr;
    buffer.data = nullptr;
}

// Returns an idle buffer of exactly this size, or makes one. Idle buffers of another size met on
// the way are destroyed and their slots reused, so a resize does not pile up memory. Null when all
// three slots are busy or the memory cannot be had.
WaylandLayerSurface::Buffer* WaylandLayerSurface::freeBuffer(int width, int height) {
    for (auto& buffer : buffers_) {
        if (buffer->busy) continue;
        if (buffer->width == width && buffer->height == height) return buffer.get();
        destroyBuffer(*buffer);
        buffer->width = 0;
    }
    Buffer* slot = nullptr;
    for (auto& buffer : buffers_)
        if (!buffer->busy && !buffer->buffer) slot = buffer.get();
    if (!slot) {
        // Two are enough: one shown, one being filled.
        if (buffers_.size() >= 3) return nullptr;
        buffers_.push_back(std::make_unique<Buffer>());
        slot = buffers_.back().get();
    }
    // Four bytes a pixel and no padding: 300 x 60 gives a stride of 1200 and a size of 72000
    // bytes.
    const int stride = width * 4;
    const std::size_t size = std::size_t(stride) * std::size_t(height);
    const int fd = memfd_create("quillotte-surface", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, off_t(size)) != 0) {
        ::close(fd);
        return nullptr;
    }
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        ::close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(connection_->shm(), fd, int(size));
    slot->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive on the compositor's side, and the mapping outlives
    // its descriptor, so both pool and descriptor can go now.
    wl_shm_pool_destroy(pool);
    ::close(fd);
    wl_buffer_add_listener(slot->buffer, &Listeners::bufferListener, slot);
    slot->data = static_cast<std::uint8_t*>(data);
    slot->size = size;
    slot->width = width;
    slot->height = height;
    return slot;
}

// Must run with a role in place, which it makes on demand, so the first call and the first after
// hide may block in makeRole.
bool WaylandLayerSurface::present(const std::uint8_t* pixels, int width, int height, int stride) {
    if (width <= 0 || height <= 0 || connection_->isLost()) return false;
    if (!layer_ && !makeRole()) return false;
    Buffer* buffer = freeBuffer(width, height);
    // Every buffer still on screen: this frame is skipped.
    if (!buffer) return false;
    // Row by row, since the source rows may be padded while the buffer's are not. With a width of
    // 100 and a stride of 512, row 2 is read at byte 1024 and written at byte 800.
    for (int row = 0; row < height; ++row)
        std::memcpy(buffer->data + std::size_t(row) * std::size_t(width) * 4, pixels + std::size_t(row) * std::size_t(stride),
                    std::size_t(width) * 4);
    // Set before the commit: the release can come on the other thread right after it, and setting
    // the flag later could overwrite that and leave the slot busy.
    buffer->busy = true;
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, width, height);
    bool wantsFrames;
    {
        std::lock_guard lock(shared_->mutex);
        wantsFrames = bool(shared_->onFrame);
    }
    if (wantsFrames) {
        wl_callback* frame = wl_surface_frame(surface_);
        // Nothing answers before the commit below is sent.
        wl_callback_add_listener(frame, &Listeners::frameListener, shared_.get());
        // In the set before the commit, because frameDone ignores a callback it does not find
        // there.
        std::lock_guard lock(shared_->mutex);
        shared_->frames.insert(frame);
    }
    wl_surface_commit(surface_);
    connection_->flush();
    shown_ = true;
    return true;
}

void WaylandLayerSurface::hide() {
    if (!shown_) return;
    // A new role at the next present: an unmapped layer surface would have
    // to be configured again anyway.
    dropRole();
    connection_->flush();
    shown_ = false;
}

} // namespace quillotte::platform
