/*
 * Finds a display name by trying one source after another until one gives a name that is not
 * empty, then remembers the answer. Copies of the returned function share one cache, and the
 * desktop entries are loaded only when the catalogue first fails to name an identifier.
 */
#include "ZudavavozIze/Insights/AppNameLookup.h"

#include "DictationCore/Apps/AppCatalog.h"
#include "Platform/Workspace/DesktopEntryIndex.h"

#include <map>
#include <memory>
#include <mutex>

namespace quillotte {

std::string nameFromIdentifier(const std::string& identifier) {
    if (identifier.empty()) return "No app recorded";
    std::string last = identifier.substr(identifier.rfind('.') == std::string::npos ? 0 : identifier.rfind('.') + 1);
    // An identifier that ends in a dot has nothing after it, so the whole is used: "foo." becomes
    // "Foo.". This also keeps last[0] below valid.
    if (last.empty()) last = identifier;
    if (last[0] >= 'a' && last[0] <= 'z') last[0] = char(last[0] - 'a' + 'A');
    return last;
}

std::function<std::string(const std::string&)> appNameLookup() {
    struct Cache {
        std::mutex lock;
        std::optional<platform::DesktopEntryIndex> index;
        std::map<std::string, std::string> names;
    };
    auto cache = std::make_shared<Cache>();
    return [cache](const std::string& identifier) {
        // Held during the index load too, so two threads asking at once cannot both load it.
        std::lock_guard guard(cache->lock);
        if (auto found = cache->names.find(identifier); found != cache->names.end()) return found->second;
        std::string name;
        if (auto known = AppCatalog::displayName(identifier)) name = *known;
        if (name.empty() && !identifier.empty()) {
            if (!cache->index)
                cache->index = platform::DesktopEntryIndex::load(platform::DesktopEntryIndex::standardDataFolders());
            if (auto entry = cache->index->entryForWindowClass(identifier, identifier)) name = entry->name;
        }
        if (name.empty()) name = nameFromIdentifier(identifier);
        cache->names.emplace(identifier, name);
        return name;
    };
}

} // namespace quillotte
