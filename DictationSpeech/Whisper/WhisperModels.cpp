#include "DictationSpeech/Whisper/WhisperModels.h"

#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationSpeech/Whisper/SpeechModelLedger.h"
#include "Platform/Whisper/WhisperModelFolder.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

namespace quillotte {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> stringValue(const platform::UserDefaults& defaults, std::string_view key) {
    auto value = defaults.value(key);
    if (!value) return std::nullopt;
    if (const std::string* text = std::get_if<std::string>(&*value)) return *text;
    return std::nullopt;
}

fs::path resolved(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    if (ec) canonical = path.lexically_normal();
    std::string text = canonical.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string lastComponent(const fs::path& folder) {
    fs::path p = folder;
    if (!p.has_filename()) p = p.parent_path();
    return p.filename().string();
}

// The path lies under the base folder (both resolved).
std::optional<std::string> relativeToBase(const fs::path& folder, const fs::path& base) {
    const std::string f = resolved(folder).string();
    const std::string b = resolved(base).string();
    if (f.size() > b.size() + 1 && f.compare(0, b.size(), b) == 0 && f[b.size()] == '/') return f.substr(b.size() + 1);
    return std::nullopt;
}

} // namespace

// The data folder stands for the user's application-support folder and its "Quillotte".
fs::path WhisperModels::baseFolder(const fs::path& dataFolder) { return dataFolder / facilityFolder; }

// A whisper.cpp model is one ggml file, where the other facility's model is three compiled parts.
bool WhisperModels::holdsModels(const fs::path& folder) { return platform::WhisperModelFolder::holdsModel(folder); }

std::optional<std::string> WhisperModels::variant(const platform::UserDefaults& defaults) {
    return stringValue(defaults, variantKey);
}

namespace {

// The folder with a stored text appended as a relative path, as a URL appends
// a path component: a leading slash does not make it absolute.
fs::path appended(const fs::path& folder, const std::string& relative) {
    return folder / fs::path(relative).relative_path();
}

// The folder or one of its ancestors is `outer` (both resolved).
bool liesWithin(const fs::path& folder, const fs::path& outer) {
    const std::string f = resolved(folder).string();
    const std::string o = resolved(outer).string();
    return f == o || (f.size() > o.size() && f.compare(0, o.size(), o) == 0 && (o == "/" || f[o.size()] == '/'));
}

bool anythingAt(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Moves the folder to the destination, which must not exist: a rename, or
// across file systems a copy next to the destination, renamed into place,
// after which the original is removed. False when the folder stays where it
// was.
bool moveFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    if (ec != std::errc::cross_device_link) return false;
    const fs::path staging = to.parent_path() / ("." + lastComponent(to) + ".moving");
    fs::remove_all(staging, ec);
    fs::copy(from, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (!ec && anythingAt(to)) ec = std::make_error_code(std::errc::file_exists);
    if (!ec) fs::rename(staging, to, ec);
    if (ec) {
        fs::remove_all(staging, ec);
        return false;
    }
    // The copy is complete in its place; an original that cannot be removed
    // whole stays behind as a second copy.
    fs::remove_all(from, ec);
    return true;
}

} // namespace

std::vector<fs::path> WhisperModels::candidateFolders(const platform::UserDefaults& defaults, const fs::path& base,
                                                      std::string_view repository) {
    std::vector<fs::path> candidates;
    const auto relative = stringValue(defaults, relativeFolderKey);
    const auto absolute = stringValue(defaults, folderKey);
    const auto chosen = stringValue(defaults, variantKey);
    if (relative) candidates.push_back(appended(base, *relative));
    if (absolute) {
        // Skipped when not absolute, as a plainly wrong result: an empty or relative text would name a folder
        // below wherever the program was started, and that folder would be moved into the base folder.
        if (fs::path(*absolute).is_absolute()) candidates.emplace_back(*absolute);
        // The data folder on Linux is "quillotte" (lower case), so a folder recorded under another home holds that.
        const std::string marker = "/quillotte/" + std::string(facilityFolder) + "/";
        const auto at = absolute->find(marker);
        if (at != std::string::npos) candidates.push_back(appended(base, absolute->substr(at + marker.size())));
    }
    const fs::path downloadFolder = base / "models" / std::string(repository);
    if (chosen) candidates.push_back(appended(downloadFolder, *chosen));
    std::vector<fs::path> downloaded;
    std::error_code ec;
    for (fs::directory_iterator it(downloadFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(".")) continue;
        downloaded.push_back(it->path());
    }
    std::sort(downloaded.begin(), downloaded.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    candidates.insert(candidates.end(), downloaded.begin(), downloaded.end());
    return candidates;
}

fs::path WhisperModels::adoptIntoBase(const fs::path& found, const fs::path& base, std::string_view repository) {
    if (relativeToBase(found, base)) return found;
    const fs::path destination = base / "models" / std::string(repository) / lastComponent(found);
    if (holdsModels(destination)) {
        // Not deleted, as lost data: when the destination lies in the found folder (a link to it, or a folder
        // that holds the base folder), deleting the found folder would delete the destination with it.
        if (!liesWithin(destination, found)) {
            std::error_code ec;
            fs::remove_all(found, ec);
        }
        return destination;
    }
    std::error_code ec;
    fs::create_directories(destination.parent_path(), ec);
    if (ec) return found;
    // A move never replaces what is at the destination (an unfinished
    // download, or a folder of the user's): the found folder is used where it is.
    if (anythingAt(destination) || liesWithin(destination, found) || !moveFolder(found, destination)) return found;
    // Linux has no exclude-from-backup flag; backup tools skip a folder that carries a cache-directory tag.
    std::ofstream(base / "CACHEDIR.TAG") << "Signature: 8a477f597d28d172789f06886806bc55\n"
                                            "# Downloaded speech models; they can be fetched again.\n";
    return destination;
}

fs::path WhisperModels::rememberFolder(const fs::path& folder, const fs::path& base, platform::UserDefaults& defaults) {
    if (auto relative = relativeToBase(folder, base)) {
        (void)defaults.setValue(relativeFolderKey, platform::DefaultsValue(*relative));
        (void)defaults.removeValue(folderKey);
    }
    return folder;
}

std::optional<fs::path> WhisperModels::modelFolder(platform::UserDefaults& defaults, const fs::path& base,
                                                   std::string_view repository) {
    for (const fs::path& candidate : candidateFolders(defaults, base, repository)) {
        if (!holdsModels(candidate)) continue;
        const fs::path use = adoptIntoBase(candidate, base, repository);
        if (!variant(defaults)) (void)defaults.setValue(variantKey, platform::DefaultsValue(lastComponent(use)));
        return rememberFolder(use, base, defaults);
    }
    return std::nullopt;
}

void WhisperModels::clearChoice(platform::UserDefaults& defaults) {
    (void)defaults.removeValue(relativeFolderKey);
    (void)defaults.removeValue(folderKey);
    (void)defaults.removeValue(variantKey);
    SpeechModelLedger::forget(defaults);
}

bool WhisperModels::findsModelFolder(const platform::UserDefaults& defaults, const fs::path& base,
                                     std::string_view repository) {
    const std::vector<fs::path> candidates = candidateFolders(defaults, base, repository);
    return std::any_of(candidates.begin(), candidates.end(),
                       [](const fs::path& folder) { return holdsModels(folder); });
}

std::string WhisperModels::recommendedVariant(const platform::WhisperModelSupport& support) {
    for (const std::string& preferred : preferredVariants) {
        for (const std::string& name : support.supported) {
            if (name.find(preferred) == std::string::npos) continue;
            if (std::find(support.disabled.begin(), support.disabled.end(), name) != support.disabled.end()) continue;
            return name;
        }
    }
    return support.defaultVariant;
}

Task<std::string> WhisperModels::recommendedVariant(BlockingPool& blocking,
                                                    std::shared_ptr<platform::WhisperModelHub> hub) {
    // A named job: GCC 12 miscompiles a co_await beside a capturing lambda.
    struct Ask {
        std::shared_ptr<platform::WhisperModelHub> hub;
        std::string operator()(std::stop_token stop) const { return recommendedVariant(hub->modelSupport(stop)); }
    };
    // Named, not a temporary in the awaited expression: GCC 12 destroys such a temporary twice.
    Ask ask{std::move(hub)};
    std::string variant = co_await runBlocking(blocking, std::move(ask));
    co_return variant;
}

Task<tl::expected<fs::path, AnyError>> WhisperModels::download(BlockingPool& blocking,
                                                               std::shared_ptr<platform::WhisperModelHub> hub,
                                                               platform::UserDefaults& defaults, fs::path base,
                                                               std::function<void(double)> progress) {
    struct Body {
        std::shared_ptr<platform::WhisperModelHub> hub;
        fs::path base;
        std::function<void(double)> progress;
        std::pair<std::string, tl::expected<fs::path, platform::WhisperFailure>> operator()(std::stop_token stop) const {
            const std::string chosen = recommendedVariant(hub->modelSupport(stop));
            std::error_code ec;
            fs::create_directories(base, ec);
            if (ec)
                return {chosen, tl::unexpected(platform::WhisperFailure{
                                    platform::WhisperError::writeFailed,
                                    fmt::format("cannot create {}: {}", base.string(), ec.message())})};
            return {chosen, hub->download(chosen, base, progress, stop)};
        }
    };
    Body body{hub, base, std::move(progress)};
    auto outcome = co_await runBlocking(blocking, std::move(body));
    if (!outcome.second) co_return tl::unexpected(AnyError(outcome.second.error()));
    (void)defaults.setValue(variantKey, platform::DefaultsValue(outcome.first));
    co_return rememberFolder(*outcome.second, base, defaults);
}

std::int64_t WhisperModels::folderSize(const fs::path& folder) {
    std::int64_t total = 0;
    std::error_code ec;
    // A sub-folder that cannot be read counts nothing; the entries after it still count.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const auto size = it->file_size(sizeError);
            if (!sizeError) total += std::int64_t(size);
        }
    }
    return total;
}

std::string WhisperModels::folderFingerprint(const fs::path& folder) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char byte : resolved(folder).string()) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return fmt::format("{:x}", hash);
}

} // namespace quillotte
