/*
 * Keeps titles and builders in a map by key, and the keys in a separate list in the order they
 * were first added; adding and removing must keep the two in step.
 */
#include "ZudavavozIze/Settings/SettingsPaneRegistry.h"

#include <algorithm>

namespace quillotte {

SettingsPaneRegistry& SettingsPaneRegistry::shared() {
    static SettingsPaneRegistry registry;
    return registry;
}

void SettingsPaneRegistry::add(const std::string& key, std::string title, Build build) {
    // Adding a known key again replaces its title and builder but keeps its place in the order.
    if (!builders_.contains(key)) order_.push_back(key);
    builders_[key] = Entry{std::move(title), std::move(build)};
}

QWidget* SettingsPaneRegistry::build(const std::string& key) const {
    auto found = builders_.find(key);
    return found == builders_.end() || !found->second.build ? nullptr : found->second.build();
}

std::string SettingsPaneRegistry::title(const std::string& key) const {
    auto found = builders_.find(key);
    return found == builders_.end() ? std::string() : found->second.title;
}

void SettingsPaneRegistry::remove(const std::string& key) {
    builders_.erase(key);
    std::erase(order_, key);
}

} // namespace quillotte
