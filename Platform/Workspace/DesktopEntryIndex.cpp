/*
 * Reads desktop entry files into a list and looks window classes up in it. load() walks the data
 * folders in order, builds an id from each file's path and hands the text to parse(); the entries
 * kept stay in reading order, which decides ties in later lookups. applicationOfWindowClass()
 * builds on entryForWindowClass() and falls back to the window's own names when no entry matches.
 * After loading, the lookups only read the list.
 */
#include "Platform/Workspace/DesktopEntryIndex.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace quillotte::platform {

namespace {

// Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters pass
// through unchanged.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// An empty text matches nothing, not even another empty one. Otherwise an entry without
// StartupWMClass would match each window whose class or instance name is empty.
bool sameIgnoringCase(std::string_view a, std::string_view b) { return !a.empty() && lowered(a) == lowered(b); }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "org.gnome.Nautilus" gives "Nautilus"; an id without a dot comes back whole, which
// entryForWindowClass() detects by its length.
std::string_view lastDottedComponent(std::string_view id) {
    const auto dot = id.rfind('.');
    return dot == std::string_view::npos ? id : id.substr(dot + 1);
}

} // namespace

std::optional<DesktopEntryIndex::Entry> DesktopEntryIndex::parse(std::string_view identifier, std::string_view text) {
    Entry entry;
    entry.identifier = std::string(identifier);
    bool inMainGroup = false;
    bool sawMainGroup = false;
    bool hidden = false;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        const std::string_view l = trimmed(line);
        if (l.empty() || l.front() == '#') continue;
        if (l.front() == '[') {
            // Keys count only inside this group, so the Name of a "[Desktop Action new-window]"
            // group further down does not replace the application's own.
            inMainGroup = l == "[Desktop Entry]";
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup) continue;
        const auto eq = l.find('=');
        if (eq == std::string_view::npos) continue;
        // Splits at the first '=', so a value may contain more of them: "Name = a=b" gives "Name"
        // and "a=b". A translated key such as "Name[de]" equals none of the keys below and is
        // skipped; of repeated keys the last one wins.
        const std::string_view key = trimmed(l.substr(0, eq));
        const std::string_view value = trimmed(l.substr(eq + 1));
        if (key == "Name") entry.name = std::string(value);
        else if (key == "StartupWMClass") entry.startupWindowClass = std::string(value);
        else if (key == "Hidden") hidden = value == "true";
        else if (key == "NoDisplay")
            entry.noDisplay = value == "true";
        else if (key == "Type")
            entry.isApplication = value == "Application";
    }
    // A missing Name is accepted and leaves entry.name empty; applicationOfWindowClass() then
    // shows the window's name instead.
    if (!sawMainGroup || hidden) return std::nullopt;
    return entry;
}

std::vector<std::filesystem::path> DesktopEntryIndex::standardDataFolders() {
    std::vector<std::filesystem::path> folders;
    // A variable that is set but empty counts as unset, here and for XDG_DATA_DIRS.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        folders.emplace_back(dataHome);
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share");
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view rest = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        // Empty parts are dropped: "/a::/b" gives /a and /b.
        if (!dir.empty()) folders.emplace_back(std::string(dir));
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return folders;
}

DesktopEntryIndex DesktopEntryIndex::load(const std::vector<std::filesystem::path>& dataFolders) {
    DesktopEntryIndex index;
    std::set<std::string> seen;
    for (const auto& folder : dataFolders) {
        const auto applications = folder / "applications";
        // With an error code instead of exceptions, a missing folder is skipped, and a failure
        // while walking ends that folder but keeps what was read from it.
        std::error_code ec;
        if (!std::filesystem::is_directory(applications, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(
                 applications, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto& path = it->path();
            if (path.extension() != ".desktop" || !it->is_regular_file(ec)) continue;
            // The file applications/kde/viewer.desktop becomes "kde/viewer" here and "kde-viewer"
            // after the loop below.
            std::string id = std::filesystem::relative(path, applications, ec).replace_extension().string();
            for (char& c : id) {
                if (c == '/') c = '-';
            }
            // The id is taken before the file is parsed, so a Hidden=true entry in an earlier
            // folder also suppresses the entry of the same id in a later one.
            if (!seen.insert(id).second) continue;
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            if (auto entry = parse(id, text.str())) index.entries_.push_back(std::move(*entry));
        }
    }
    return index;
}

std::vector<DesktopEntryIndex::Entry> DesktopEntryIndex::applications() const {
    std::vector<Entry> shown;
    for (const auto& e : entries_)
        if (e.isApplication && !e.noDisplay) shown.push_back(e);
    return shown;
}

std::optional<DesktopEntryIndex::Entry> DesktopEntryIndex::entryForWindowClass(std::string_view windowClass,
                                                                               std::string_view instanceName) const {
    // Each rule gets a full pass of its own, so a StartupWMClass match late in the list beats an
    // id match early in it. Within one pass the first entry read wins.
    for (const auto& e : entries_) {
        if (sameIgnoringCase(e.startupWindowClass, windowClass) || sameIgnoringCase(e.startupWindowClass, instanceName))
            return e;
    }
    for (const auto& e : entries_) {
        if (sameIgnoringCase(e.identifier, windowClass) || sameIgnoringCase(e.identifier, instanceName)) return e;
    }
    for (const auto& e : entries_) {
        const std::string_view last = lastDottedComponent(e.identifier);
        // The same length means the id has no dot, and the pass before has already compared it
        // whole.
        if (last.size() == e.identifier.size()) continue;
        if (sameIgnoringCase(last, windowClass) || sameIgnoringCase(last, instanceName)) return e;
    }
    return std::nullopt;
}

RunningApplication DesktopEntryIndex::applicationOfWindowClass(std::string_view windowClass,
                                                               std::string_view instanceName,
                                                               std::optional<std::int32_t> processIdentifier) const {
    RunningApplication application;
    application.processIdentifier = processIdentifier;
    // This name serves only as the fallback text; the lookup still gets both names, so the
    // instance name can find an entry when the class does not.
    const std::string_view name = windowClass.empty() ? instanceName : windowClass;
    if (name.empty()) return application;
    if (auto entry = entryForWindowClass(windowClass, instanceName)) {
        application.applicationIdentifier = entry->identifier;
        application.localizedName = entry->name.empty() ? std::string(name) : entry->name;
    } else {
        // Without an entry, the class "XTerm" gives the identifier "xterm" and the name "XTerm".
        application.applicationIdentifier = lowered(name);
        application.localizedName = std::string(name);
    }
    return application;
}

} // namespace quillotte::platform
