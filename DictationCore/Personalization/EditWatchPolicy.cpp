#include "DictationCore/Personalization/EditWatchPolicy.h"

#include "DictationCore/Insertion/InsertionDenyList.h"

namespace quillotte::EditWatchPolicy {

const std::unordered_set<std::string>& passwordManagers() {
    static const std::unordered_set<std::string> set = {
        "com.agilebits.onepassword-osx", "com.dashlane.dashlanephonefinal", "in.sinew.Enpass-Desktop",
        "com.lastpass.LastPass",         "org.keepassxc.keepassxc",
    };
    return set;
}

const std::unordered_set<std::string>& excludedBundleIDs() {
    static const std::unordered_set<std::string> set = [] {
        std::unordered_set<std::string> ids = passwordManagers();
        for (const auto& e : InsertionDenyList::entries()) ids.insert(e.bundleIdentifier);
        return ids;
    }();
    return set;
}

} // namespace quillotte::EditWatchPolicy
