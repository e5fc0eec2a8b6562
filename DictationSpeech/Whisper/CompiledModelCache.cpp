/*
 * Finds and deletes leftover folders in a cache laid out as root, build, staging folder. The
 * reclaim lists the root, lets the name filters pick what may go and deletes other builds'
 * folders, then does the same for staging folders inside the current build's folder. The filters
 * go by name and process id and keep a name they can't read, so a doubtful one costs disk space,
 * not data.
 */
#include "DictationSpeech/Whisper/CompiledModelCache.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf8.h"
#include "DictationSpeech/Whisper/WhisperModels.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>

namespace quillotte {

namespace fs = std::filesystem;

namespace {

// An error ends the walk and leaves the names read so far; a folder that can't be opened gives an
// empty list, so the reclaim finds nothing to delete there.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
    return names;
}

bool removeCounting(const fs::path& folder, std::int64_t& count, std::int64_t& bytes) {
    // Measured first, as nothing is left to measure after the removal. A failed removal adds to
    // neither total.
    const std::int64_t size = WhisperModels::folderSize(folder);
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) return false;
    ++count;
    bytes += size;
    return true;
}

} // namespace

std::string CompiledModelCache::ReclaimReport::summary() const {
    return std::to_string(stagingFolders) + " staging folders, " + std::to_string(otherOSBuilds) + " old OS builds, " +
           std::to_string(bytes) + " bytes";
}

std::optional<fs::path> CompiledModelCache::cacheRoot(const std::optional<fs::path>& caches, std::string_view bundleIdentifier) {
    if (!caches || bundleIdentifier.empty()) return std::nullopt;
    return *caches / std::string(bundleIdentifier) / std::string(folderName);
}

// Example: "m.tmp.4711_x.bundle" leaves "4711_x" between marker and suffix; the four digits end
// right at the underscore, so the owner is 4711. With "4711x" the digits stop short of the end and
// the name is refused.
std::optional<std::int32_t> CompiledModelCache::stagingOwner(std::string_view name) {
    if (!name.ends_with(".bundle")) return std::nullopt;
    const std::string_view marker = ".tmp.";
    const auto at = name.find(marker);
    if (at == std::string_view::npos || name.find(marker, at + 1) != std::string_view::npos) return std::nullopt;
    std::string_view rest = name.substr(at + marker.size());
    // "a.tmp.bundle" passes both checks above with one dot serving marker and suffix, which leaves
    // the six letters "bundle"; taking seven off would overrun.
    if (rest.empty() || rest.size() < 7) return std::nullopt;
    rest.remove_suffix(7);
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0) return std::nullopt;
    const auto underscore = rest.find('_');
    if ((underscore == std::string_view::npos ? rest.size() : underscore) != digits) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        value = value * 10 + (rest[i] - '0');
        // Tested after each digit, so the 64-bit value can't overflow however long the number is.
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return std::int32_t(value);
}

std::vector<std::string> CompiledModelCache::otherOSBuildFolders(const std::vector<std::string>& names,
                                                                 const std::string& currentBuild) {
    std::vector<std::string> out;
    // Without a current build to spare, every plain name would count as old.
    if (currentBuild.empty()) return out;
    for (const auto& name : names) {
        if (name == currentBuild || name.empty() || name.front() == '.') continue;
        bool plain = true;
        // One character that is neither letter nor number, such as the hyphen in "my-folder",
        // keeps the folder.
        for (const std::string& character : characters(name))
            if (!(isLetter(character) || isNumber(character))) plain = false;
        if (plain) out.push_back(name);
    }
    return out;
}

std::vector<std::string> CompiledModelCache::deadStagingFolders(const std::vector<std::string>& names, std::int32_t ownPid,
                                                                const ProcessAlive& isAlive) {
    std::vector<std::string> out;
    for (const auto& name : names) {
        const auto owner = stagingOwner(name);
        if (owner && *owner != ownPid && !isAlive(*owner)) out.push_back(name);
    }
    return out;
}

bool CompiledModelCache::isProcessAlive(std::int32_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

CompiledModelCache::ReclaimReport CompiledModelCache::reclaim(const fs::path& root, const std::string& currentBuild,
                                                              std::int32_t ownPid, const ProcessAlive& isAlive) {
    ReclaimReport report;
    const auto names = listing(root);
    if (std::find(names.begin(), names.end(), currentBuild) == names.end()) return report;
    for (const auto& name : otherOSBuildFolders(names, currentBuild)) removeCounting(root / name, report.otherOSBuilds, report.bytes);
    const fs::path current = root / currentBuild;
    for (const auto& name : deadStagingFolders(listing(current), ownPid, isAlive))
        removeCounting(current / name, report.stagingFolders, report.bytes);
    return report;
}

} // namespace quillotte
