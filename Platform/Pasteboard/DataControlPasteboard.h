#pragma once

#include "Platform/Pasteboard/Pasteboard.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace quillotte::platform {

class WaylandConnection;

// The clipboard of a Wayland session through the compositor's data-control
// protocol (zwlr_data_control_manager_v1), which, unlike the clipboard of an
// ordinary client, works while another application has the keyboard focus:
// what a paste into that application needs. The seat's selection is the
// clipboard; its primary selection (where offered) is what is highlighted.
// Other applications' requests for our content are served on the
// connection's own thread; reads of another owner's content wait at most a
// second for it.
class DataControlPasteboard final : public Pasteboard {
public:
    // None when the compositor offers no data control (or no seat).
    static std::shared_ptr<DataControlPasteboard> create(std::shared_ptr<WaylandConnection> connection);
    ~DataControlPasteboard() override;
    DataControlPasteboard(const DataControlPasteboard&) = delete;
    DataControlPasteboard& operator=(const DataControlPasteboard&) = delete;

    std::int64_t changeCount() override;
    std::vector<PasteboardItem> items() override;
    std::optional<std::string> string() override;
    void clearContents() override;
    [[nodiscard]] bool writeItems(const std::vector<PasteboardItem>& items) override;
    std::int64_t fetchCount() override;
    std::optional<std::string> primarySelectionText() override;

    struct Listeners;

private:
    // What one write of ours offers, and how often it was fetched.
    struct Written {
        PasteboardItem item;
        std::int64_t fetches = 0;
        bool cancelled = false;
    };

    explicit DataControlPasteboard(std::shared_ptr<WaylandConnection> connection)
        : connection_(std::move(connection)) {}
    // Sets the selection to `source` (none: empty) and waits until the
    // compositor has told us of it, so that our own change counts once; an
    // empty selection emptied again is no request (the compositor would
    // send no word of it).
    void setSelection(zwlr_data_control_source_v1* source);
    std::optional<std::string> receive(zwlr_data_control_offer_v1* offer, const std::string& type);
    static std::optional<std::string> textTypeOf(const std::vector<std::string>& types);

    std::shared_ptr<WaylandConnection> connection_;
    zwlr_data_control_device_v1* device_ = nullptr;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<zwlr_data_control_offer_v1*, std::vector<std::string>> offers_;
    zwlr_data_control_offer_v1* selection_ = nullptr;
    zwlr_data_control_offer_v1* primary_ = nullptr;
    std::int64_t changes_ = 0;
    std::int64_t selectionEvents_ = 0;
    bool awaitingOwnSelection_ = false;
    zwlr_data_control_source_v1* source_ = nullptr;
    std::map<zwlr_data_control_source_v1*, std::shared_ptr<Written>> written_;
};

} // namespace quillotte::platform
