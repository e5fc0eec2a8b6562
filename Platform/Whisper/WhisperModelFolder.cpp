/*
 * Keeps a model folder's manifest as JSON and decides from it whether the folder is fit to load.
 * writeManifest puts the record in place by renaming a finished temporary file; readManifest turns
 * it back into a WhisperModelManifest and refuses it whole if one entry is wrong. verify goes from
 * cheap checks to costly ones: folder, unfinished downloads, model file, manifest, then size and
 * hash per listed file, returning at the first failure. The functions share no state beyond the
 * files on disk, and file system errors come back as values through std::error_code.
 */
#include "Platform/Whisper/WhisperModelFolder.h"

#include "Platform/Crypto/Sha256.h"

#include "DictationCore/Support/JsonNumbers.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace quillotte::platform::WhisperModelFolder {

namespace fs = std::filesystem;

namespace {

WhisperFailure failure(WhisperError error, std::string detail) { return WhisperFailure{error, std::move(detail)}; }

// One name inside the folder: no separator, no control character (a NUL
// would cut the name short where the file system reads it), neither "."
// nor "..", and not the manifest's own file.
bool isListableName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name == manifestFileName) return false;
    // The prefix test also keeps out "download.json.tmp", the temporary file that writeManifest
    // truncates and renames away.
    if (name.starts_with(manifestFileName)) return false;
    // Without the cast, where char is signed, the bytes of a non-ASCII UTF-8 name would be
    // negative, compare below 0x20 and get the name refused.
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace

bool holdsModel(const fs::path& folder) {
    std::error_code ec;
    // The error_code overload gives false instead of throwing when the path cannot be examined.
    // Symbolic links are followed, so a link to a model file counts.
    return fs::is_regular_file(folder / modelFileName, ec);
}

tl::expected<std::optional<WhisperModelManifest>, WhisperFailure> readManifest(const fs::path& folder) {
    const fs::path path = folder / manifestFileName;
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::optional<WhisperModelManifest>{};
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto damaged = [&](std::string_view why) {
        return tl::unexpected(
            failure(WhisperError::checksumMismatch,
                    fmt::format("{} in {} cannot be read: {}", manifestFileName, folder.string(), why)));
    };
    if (!in) return damaged("the file cannot be opened");
    // With exceptions off, malformed or empty text yields a discarded value, which the next line
    // turns into a failure.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return damaged("it is not a JSON object");
    // at() throws on a missing key and get() on a wrong type; both exceptions derive from
    // json::exception, so the one handler below covers every field.
    try {
        WhisperModelManifest manifest;
        manifest.repository = json.at("repository").get<std::string>();
        manifest.revision = json.at("revision").get<std::string>();
        manifest.variant = json.at("variant").get<std::string>();
        const auto& files = json.at("files");
        if (!files.is_array()) return damaged("\"files\" is not a list");
        for (const auto& file : files) {
            const auto size = JsonNumbers::integer(file.at("size"), 0);
            if (!size)
                return damaged(fmt::format("the size {} is not a whole number of bytes", file.at("size").dump()));
            WhisperModelManifest::File f{file.at("name").get<std::string>(), file.at("source").get<std::string>(),
                                         *size, file.at("sha256").get<std::string>()};
            // A listed name must stay inside the folder and off its own files.
            if (!isListableName(f.name))
                return damaged(
                    fmt::format("the file name {} is not a plain name",
                                nlohmann::json(f.name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
            manifest.files.push_back(std::move(f));
        }
        return std::optional<WhisperModelManifest>{std::move(manifest)};
    } catch (const nlohmann::json::exception& e) {
        return damaged(e.what());
    }
}

tl::expected<void, WhisperFailure> writeManifest(const fs::path& folder, const WhisperModelManifest& manifest) {
    // The ordered variant writes keys in the order they are set here; plain json would sort them
    // by name.
    nlohmann::ordered_json json;
    json["repository"] = manifest.repository;
    json["revision"] = manifest.revision;
    json["variant"] = manifest.variant;
    json["files"] = nlohmann::ordered_json::array();
    for (const auto& f : manifest.files)
        json["files"].push_back({{"name", f.name}, {"source", f.source}, {"size", f.size}, {"sha256", f.sha256}});
    const fs::path path = folder / manifestFileName;
    // In the same folder as the target, so the rename stays within one file system.
    const fs::path temporary = folder / (std::string(manifestFileName) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2) << '\n';
        // Buffered bytes may fail only when they reach the disk, for example a full one; flushing
        // first lets the test below see that. The enclosing block closes the file before the
        // rename.
        out.flush();
        if (!out)
            return tl::unexpected(
                failure(WhisperError::writeFailed, fmt::format("cannot write {}", temporary.string())));
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec)
        return tl::unexpected(
            failure(WhisperError::writeFailed, fmt::format("cannot write {}: {}", path.string(), ec.message())));
    return {};
}

tl::expected<void, WhisperFailure> verify(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return tl::unexpected(
            failure(WhisperError::folderMissing, fmt::format("the model folder {} does not exist", folder.string())));
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Strictly longer, so a file named just ".part" is not taken for a download.
        // "ggml-model.bin.part" has 19 characters; dropping 5 leaves "ggml-model.bin" for the
        // message.
        if (name.size() > partialSuffix.size() && name.ends_with(partialSuffix))
            return tl::unexpected(
                failure(WhisperError::downloadIncomplete,
                        fmt::format("the download of {} into {} did not finish",
                                    name.substr(0, name.size() - partialSuffix.size()), folder.string())));
    }
    // Tested after the partial files, so a folder holding only "ggml-model.bin.part" reports
    // downloadIncomplete rather than modelFileMissing.
    if (!holdsModel(folder))
        return tl::unexpected(failure(WhisperError::modelFileMissing,
                                      fmt::format("the model folder {} holds no {}", folder.string(), modelFileName)));
    auto manifest = readManifest(folder);
    if (!manifest) return tl::unexpected(manifest.error());
    // Two levels: the expected holds a value, but the optional inside is empty when there is no
    // manifest, and then nothing is left to compare.
    if (!*manifest) return {};
    for (const auto& file : (*manifest)->files) {
        // An absolute name would replace the folder in this join; readManifest has already refused
        // names with a slash.
        const fs::path path = folder / file.name;
        const auto size = fs::file_size(path, ec);
        if (ec)
            return tl::unexpected(failure(WhisperError::downloadIncomplete,
                                          fmt::format("{} is missing from {}", file.name, folder.string())));
        // Short files count as cut off, long ones as wrong: with 2000 bytes listed, 1000 on disk
        // gives downloadIncomplete and 2500 gives checksumMismatch. Testing size first spares
        // hashing a file that cannot match.
        if (std::int64_t(size) != file.size)
            return tl::unexpected(failure(std::int64_t(size) < file.size ? WhisperError::downloadIncomplete
                                                                         : WhisperError::checksumMismatch,
                                          fmt::format("{} in {} is {} bytes, its download listed {}", file.name,
                                                      folder.string(), size, file.size)));
        const auto digest = sha256HexOfFile(path);
        if (!digest)
            return tl::unexpected(failure(WhisperError::checksumMismatch,
                                          fmt::format("{} in {} cannot be read", file.name, folder.string())));
        // Compared as text, so the listed hash must use the same letter case as sha256HexOfFile.
        if (*digest != file.sha256)
            return tl::unexpected(failure(WhisperError::checksumMismatch,
                                          fmt::format("{} in {} is damaged: its SHA-256 is {}, its download listed {}",
                                                      file.name, folder.string(), *digest, file.sha256)));
    }
    return {};
}

} // namespace quillotte::platform::WhisperModelFolder
