/*
 * Decides from an application identifier whether a field may be watched and whether its text is
 * unreliable, and computes which offsets to re-read. The identifier sets are function-local
 * statics, filled on the first call and returned by reference, so callers share one copy. The
 * excluded set starts as a copy of the password managers and grows by the deny list, and canWatch
 * consults only that union. The range and length functions are plain arithmetic and touch no set.
 */
#include "DictationCore/Personalization/EditWatchPolicy.h"

#include "DictationCore/Apps/InsertionDenyList.h"

#include <algorithm>

namespace quillotte::EditWatchPolicy {

const std::unordered_set<std::string>& passwordManagers() {
    static const std::unordered_set<std::string> set = {
        "com.agilebits.onepassword-osx", "com.dashlane.dashlanephonefinal", "in.sinew.Enpass-Desktop",
        "com.lastpass.LastPass",         "org.keepassxc.keepassxc",
        // Linux ids of the same applications (Dashlane and LastPass have no
        // desktop application there).
        "1password",                     "enpass",                          "org.keepassxc.KeePassXC",
        "keepassxc",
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

const std::unordered_set<std::string>& unreliableTextApps() {
    static const std::unordered_set<std::string> set = {
        "com.anthropic.claudefordesktop",
        "com.openai.chat",
        "com.microsoft.VSCode",
        "com.todesktop.230313mzl4w4u92",
        "com.tinyspeck.slackmacgap",
        "com.hnc.Discord",
        "com.microsoft.teams2",
        "md.obsidian",
        "notion.id",
        "com.spotify.client",
        "com.figma.Desktop",
        "com.linear",
        "com.electron.dockerdesktop",
        // Linux ids of those that ship a desktop application there.
        "code",                       // Visual Studio Code
        "com.visualstudio.code",      // its Flatpak
        "cursor",                     // Cursor
        "slack",                      // Slack
        "com.slack.Slack",
        "discord",                    // Discord
        "com.discordapp.Discord",
        "obsidian",                   // Obsidian
        "md.obsidian.Obsidian",
        "spotify",                    // Spotify
        "com.spotify.Client",
        "docker-desktop",             // Docker Desktop
        "docker desktop",
    };
    return set;
}

bool canWatch(std::optional<std::string_view> bundleID) {
    // Without an identifier the exclusions cannot be checked, so the answer is no rather than yes.
    if (!bundleID || bundleID->empty()) return false;
    return !excludedBundleIDs().contains(std::string(*bundleID));
}

bool isUnreliableTextApp(std::optional<std::string_view> bundleID) {
    return bundleID && unreliableTextApps().contains(std::string(*bundleID));
}

// Location 500 and length 20 in a field of 1000 with margin 120 give 380 to 640.
HalfOpenRange watchRange(std::int64_t location, std::int64_t length, std::int64_t fieldLength, std::int64_t margin) {
    if (fieldLength < 1) return {0, 0};
    // Wide arithmetic: offsets come from other applications and may be extreme.
    const Int128 start = std::clamp<std::int64_t>(location, 0, fieldLength);
    const Int128 lower = std::max<Int128>(start - margin, 0);
    // A negative length counts as 0. In 64 bits this sum could overflow for a length near the
    // Int64 maximum.
    const Int128 end = start + std::max<std::int64_t>(length, 0) + margin;
    // Keeps the range from turning inside out when the margin is negative: start 5, length 0 and
    // margin -10 give lower 15 and end -5, so upper becomes 15 and the range is empty.
    const Int128 upper = std::max(lower, std::min<Int128>(end, fieldLength));
    return {static_cast<std::int64_t>(std::min<Int128>(lower, fieldLength)), static_cast<std::int64_t>(std::min<Int128>(upper, fieldLength))};
}

bool canReadWholeField(std::int64_t length) { return length >= 1 && length <= wholeFieldLimit; }

} // namespace quillotte::EditWatchPolicy
