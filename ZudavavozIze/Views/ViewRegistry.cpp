/*
 * Keeps the registered views in three structures: entries by slot, slots in order of first
 * registration, and the builders of the settings panes by name. add() and remove() change them
 * together, while view() and make() find a builder and call it. The builders map is public, so a
 * pane can have a builder without an entry.
 */
#include "ZudavavozIze/Views/ViewRegistry.h"

#include <algorithm>

namespace quillotte {

ViewRegistry& ViewRegistry::shared() {
    static ViewRegistry* const registry = new ViewRegistry();
    return *registry;
}

QWidget* ViewRegistry::view(const std::string& pane) const {
    const auto found = builders.find(pane);
    // A stored but empty function answers nullptr as well, where calling it would throw.
    return found != builders.end() && found->second ? found->second() : nullptr;
}

void ViewRegistry::add(ViewSlot slot, Entry entry) {
    if (!entries_.contains(slot)) order_.push_back(slot);
    if (slot.place == ViewSlot::Place::settings) {
        builders[slot.key] = std::move(entry.make);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        entry.make = nullptr;
    }
    // The slot is moved last because its place and key are read above.
    entries_[std::move(slot)] = std::move(entry);
}

void ViewRegistry::remove(const ViewSlot& slot) {
    if (slot.place == ViewSlot::Place::settings) builders.erase(slot.key);
    entries_.erase(slot);
    std::erase(order_, slot);
}

const ViewRegistry::Entry* ViewRegistry::entry(const ViewSlot& slot) const {
    const auto found = entries_.find(slot);
    return found == entries_.end() ? nullptr : &found->second;
}

QWidget* ViewRegistry::make(const ViewSlot& slot) const {
    if (slot.place == ViewSlot::Place::settings) return view(slot.key);
    const Entry* found = entry(slot);
    return found && found->make ? found->make() : nullptr;
}

std::vector<std::string> ViewRegistry::keys(ViewSlot::Place place) const {
    std::vector<std::string> keys;
    for (const ViewSlot& slot : order_)
        if (slot.place == place) keys.push_back(slot.key);
    // Panes that have an entry were listed from order_ if registered; skipping them here keeps a
    // key from appearing twice.
    if (place == ViewSlot::Place::settings)
        for (const auto& [key, build] : builders)
            if (!entries_.contains(ViewSlot::pane(key))) keys.push_back(key);
    return keys;
}

std::string ViewRegistry::title(const std::string& key) const {
    const Entry* found = entry(ViewSlot::pane(key));
    return found ? found->title : std::string();
}

} // namespace quillotte
