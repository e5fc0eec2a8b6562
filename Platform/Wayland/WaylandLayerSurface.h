#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Platform/Wayland/WaylandPointerEvent.h"

struct wl_buffer;
struct wl_callback;
struct wl_surface;
struct zwlr_layer_surface_v1;

namespace quillotte::platform {

class WaylandConnection;

// A surface of our own on the compositor's overlay layer
// (zwlr_layer_shell_v1), anchored to the bottom edge of the output and
// centred on it, that never takes the keyboard focus and lets clicks
// through except where the caller asks for them: what a floating panel
// needs on Wayland, where ordinary windows may neither place themselves nor
// stay unfocused. Its pixels are the
// caller's (premultiplied ARGB, as a QImage's Format_ARGB32_Premultiplied),
// copied into shared memory. Main thread only; `onFrame` runs on the main
// thread through the caller's `post`, once per frame the compositor draws
// while the surface is shown.
class WaylandLayerSurface {
public:
    using Post = std::function<void(std::function<void()>)>;

    // None when the compositor offers no layer shell (or no shared memory).
    // `name` tells the compositor what the surface is (its namespace).
    static std::unique_ptr<WaylandLayerSurface> create(std::shared_ptr<WaylandConnection> connection, Post post,
                                                       std::string name = "quillotte-pill");
    ~WaylandLayerSurface();
    WaylandLayerSurface(const WaylandLayerSurface&) = delete;
    WaylandLayerSurface& operator=(const WaylandLayerSurface&) = delete;

    // Size and distance from the bottom edge, in surface coordinates.
    void setPlacement(int width, int height, int bottomMargin);
    // Shows these pixels (width x height, `stride` bytes a row). False when
    // nothing was committed (no buffer free, no role, connection lost): no
    // frame follows then.
    bool present(const std::uint8_t* pixels, int width, int height, int stride);
    // Unmaps the surface; present shows it again.
    void hide();
    bool isShown() const { return shown_; }
    void setOnFrame(std::function<void()> onFrame);

    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const Rect&, const Rect&) = default;
    };
    // Where the pointer's clicks land on the surface instead of what is
    // below; none (the start): nowhere.
    void setInputRegion(std::vector<Rect> rects);
    // The pointer's events over the surface, on the main thread through
    // the caller's `post`; the keyboard's focus stays where it is.
    void setOnPointer(std::function<void(const WaylandPointerEvent&)> onPointer);

    // How many surfaces' shared parts are alive: those of the surfaces
    // that exist, and of those gone whose frame callbacks are not yet
    // dropped on the connection's thread.
    static int liveSharedPartsForTesting();

    struct Listeners;

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        std::uint8_t* data = nullptr;
        std::size_t size = 0;
        int width = 0, height = 0;
        std::atomic<bool> busy{false};
    };
    // What the connection's thread and the main thread share. The surface
    // holds it, and after the surface, whatever may still reach it: the
    // job that drops the surface's frame callbacks on the connection's
    // thread, and a frame posted to the caller. An event late for the
    // surface finds it marked gone.
    struct Shared : std::enable_shared_from_this<Shared> {
        Shared();
        ~Shared();
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;
        std::mutex mutex;
        std::condition_variable changed;
        bool configured = false;
        bool alive = true;
        Post post;
        std::function<void()> onFrame;
        std::function<void(const WaylandPointerEvent&)> onPointer;
        zwlr_layer_surface_v1* layer = nullptr;
        // The frame callbacks asked for and not yet answered.
        std::set<wl_callback*> frames;
    };

    WaylandLayerSurface(std::shared_ptr<WaylandConnection> connection, Post post, std::string name);
    bool makeRole();
    void dropRole();
    void dropFrames();
    Buffer* freeBuffer(int width, int height);
    void destroyBuffer(Buffer& buffer);
    void applyInputRegion();

    std::shared_ptr<WaylandConnection> connection_;
    std::string name_;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    int width_ = 1, height_ = 1, bottomMargin_ = 0;
    bool shown_ = false;
    std::vector<Rect> inputRegion_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

} // namespace quillotte::platform
