#pragma once

#include "DictationUI/Shell/MainWindowItem.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace quillotte {

// Where a registered view shows: a page of the main window (keyed by the
// item's raw value) or a pane of the settings (keyed by the pane's name).
struct ViewSlot {
    enum class Place { mainWindow, settings };
    Place place = Place::mainWindow;
    std::string key;

    static ViewSlot page(MainWindowItem item) { return {Place::mainWindow, std::string(rawValue(item))}; }
    static ViewSlot pane(std::string key) { return {Place::settings, std::move(key)}; }
    friend auto operator<=>(const ViewSlot&, const ViewSlot&) = default;
};

// The one table of the pages of the main window and the panes of the
// settings, each made by the feature that owns it: a new page or pane is one
// entry. A pane's builder lives in `builders` under the pane's name, where
// assigning replaces it; the settings window asks `view` for it. The
// built-in settings panes are drawn in the sidebar's groups; any other pane
// registered with a sidebar place gets a row of its own there.
// Main thread.
class ViewRegistry {
public:
    using Make = std::function<QWidget*()>;

    // How a pane beyond the built-in ones is listed in the settings sidebar.
    struct SidebarPlace {
        std::string symbol;
        // What the pane is for.
        std::string subtitle;
        // The raw value of its sidebar group ("dictating", "yourWords", "theApp").
        std::string group;
    };
    struct Entry {
        std::string title;
        Make make;
        std::optional<SidebarPlace> sidebar;
    };

    // The registry the application's features fill: made on first use and
    // never released, so builders stay callable to the process's end.
    static ViewRegistry& shared();

    // The settings panes' builders, by the pane's raw value ("dictionary").
    std::map<std::string, Make> builders;
    // A new view from the builder stored under that pane's name; nullptr
    // when none is stored.
    QWidget* view(const std::string& pane) const;

    // Replaces an earlier entry in the same slot; the order of first
    // registration is kept.
    void add(ViewSlot slot, Entry entry);
    void remove(const ViewSlot& slot);
    const Entry* entry(const ViewSlot& slot) const;
    // A new view, or nullptr when nobody registered the slot. A pane's
    // entry holds its title and sidebar place; its maker is in `builders`.
    QWidget* make(const ViewSlot& slot) const;
    // The keys of one place, in order of first registration (panes given
    // only a builder follow, by name).
    std::vector<std::string> keys(ViewSlot::Place place) const;

    // The main window's pages.
    void add(MainWindowItem item, Make make) { add(ViewSlot::page(item), Entry{{}, std::move(make), std::nullopt}); }
    QWidget* make(MainWindowItem item) const { return make(ViewSlot::page(item)); }
    bool has(MainWindowItem item) const { return entry(ViewSlot::page(item)) != nullptr; }

    // The settings' panes, by name.
    void add(const std::string& key, std::string title, Make build) {
        add(ViewSlot::pane(key), Entry{std::move(title), std::move(build), std::nullopt});
    }
    QWidget* build(const std::string& key) const { return view(key); }
    bool has(const std::string& key) const { return builders.contains(key); }
    std::string title(const std::string& key) const;
    std::vector<std::string> keys() const { return keys(ViewSlot::Place::settings); }
    void remove(const std::string& key) { remove(ViewSlot::pane(key)); }

private:
    std::map<ViewSlot, Entry> entries_;
    std::vector<ViewSlot> order_;
};

} // namespace quillotte
