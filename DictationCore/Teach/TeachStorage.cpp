/*
 * Keeps takes on disk under a "Voice" folder, with one subfolder per set for its list of takes and
 * its audio. Saving prepares the folders, reads the existing list, appends the take and swaps in a
 * complete new file. A list that cannot be read is renamed aside and reported to the observer
 * before a new one is begun. Audio is found by scanning the set folders, not through the lists, so
 * the two kinds of query can give different answers.
 */
#include "DictationCore/Teach/TeachStorage.h"

#include "DictationCore/Calendar/UtcStamp.h"
#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Utf8.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

// Extended attribute from the XDG conventions; the value "false" asks backup programs to leave the
// item out.
constexpr const char* backupAttribute = "user.xdg.robots.backup";

tl::unexpected<FileSystemError> failure(int error, const fs::path& path) {
    return tl::unexpected(FileSystemError{std::error_code(error, std::generic_category()), path.string()});
}
tl::unexpected<FileSystemError> failure(std::error_code code, const fs::path& path) {
    return tl::unexpected(FileSystemError{code, path.string()});
}

// POSIX lets the two codes differ, though on Linux they are the same number.
bool notSupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

tl::expected<void, FileSystemError> makeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return failure(ec, folder);
    // Success means that a directory is really there, whether it was just made or existed before.
    if (!fs::is_directory(folder, ec)) return failure(ENOTDIR, folder);
    return {};
}

// Takes file text: pretty printed, keys sorted, a slash written as "\/".
std::string encodeTakes(const std::vector<TeachTake>& takes) {
    nlohmann::json list = nlohmann::json::array(); // nlohmann::json keeps its keys sorted
    // Converting the ordered object to nlohmann::json is the step that sorts its keys.
    for (const TeachTake& take : takes) list.push_back(nlohmann::json(take.encoded(TakeDateCoding::iso8601)));
    // Invalid UTF-8 in a string is written as the replacement character; the default handler would
    // throw instead.
    const std::string text = list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(text.size() + 16);
    // Outside strings JSON has no slash, so every one is inside a string.
    for (char c : text) {
        if (c == '/') out += '\\';
        out += c;
    }
    return out;
}

// Parses without exceptions, so broken text arrives as a discarded document and leaves as an error
// value. One bad entry rejects the whole list, and saveTakes then moves the file aside while
// loadTakes returns no takes.
tl::expected<std::vector<TeachTake>, DecodingError> decodeTakes(std::string_view text) {
    const auto document = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded())
        return tl::unexpected(DecodingError{DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON."});
    if (!document.is_array())
        return tl::unexpected(DecodingError{DecodingError::Kind::typeMismatch, {},
                                            "Expected to decode Array<Any> but found another type instead."});
    std::vector<TeachTake> takes;
    for (std::size_t i = 0; i < document.size(); ++i) {
        auto take = TeachTake::decode(document[i], TakeDateCoding::iso8601, {"Index " + std::to_string(i)});
        if (!take) return tl::unexpected(take.error());
        takes.push_back(std::move(*take));
    }
    return takes;
}

enum class FileRead { read, missing, failed };

// Tells a file that is not there from one that cannot be read: saveTakes starts a new list for the
// first but must preserve the second.
FileRead readWhole(const fs::path& file, std::string& out) {
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as present and the read
        // as failed, not missing.
        const bool exists = fs::exists(fs::symlink_status(file, ec));
        return exists ? FileRead::failed : FileRead::missing;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.bad() ? FileRead::failed : FileRead::read;
}

// Flushing a file does not cover its directory entry; a rename is made durable by flushing the
// folder.
bool syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes to a temporary file beside `file` and renames it over it.
tl::expected<void, FileSystemError> replaceFile(const fs::path& file, std::string_view text) {
    // The process id separates processes and the counter separates calls within one, as in
    // ".takes.tmp-4711-0.json". The temporary shares the target's folder because rename cannot
    // cross file systems.
    static std::atomic<unsigned> counter{0};
    // Named .json so that a temporary left behind is never taken for audio.
    const fs::path temporary =
        file.parent_path() / fmt::format(".takes.tmp-{}-{}.json", ::getpid(), counter.fetch_add(1));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failure(errno, temporary);
    std::size_t written = 0;
    // write may accept only part of the text: if it takes 4096 of 10000 bytes, the next turn
    // continues at offset 4096.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            // A signal arrived before any byte was written, so the same range is tried again.
            if (errno == EINTR) continue;
            // Saved at once, because close and unlink may overwrite errno.
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return failure(error, temporary);
        }
        written += std::size_t(n);
    }
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // an empty or partial file.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return failure(error, temporary);
    }
    // No second close after a failure: Linux has released the descriptor by then, and its number
    // may already be in use again.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure(error, temporary);
    }
    // The rename replaces the old file in one step, so a reader opens either the old list or the
    // new one.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure(error, file);
    }
    // The result is ignored: the new file is already in place, and a failed folder flush does not
    // turn the save into an error.
    syncFolder(file.parent_path());
    return {};
}

// Moves an unreadable takes file aside under a name no other file has.
tl::expected<fs::path, FileSystemError> moveAside(const fs::path& file) {
    const std::string base = "takes-unreadable-" + utcStamp(std::time(nullptr));
    fs::path aside = file.parent_path() / (base + ".json");
    std::error_code ec;
    // rename would silently replace an existing file, so a free name is sought first: the plain
    // one, then "-2", "-3" and so on. The .json ending keeps the moved file out of allTakes.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = file.parent_path() / fmt::format("{}-{}.json", base, n);
    if (::rename(file.c_str(), aside.c_str()) != 0) return failure(errno, file);
    syncFolder(file.parent_path());
    return aside;
}

} // namespace

// Only builds the path; nothing is created on disk until prepareFolder runs.
TeachStorage::TeachStorage(const fs::path& base, MovedAsideObserver movedAside)
    : root_(base / "Voice"), movedAside_(std::move(movedAside)) {}

std::optional<TeachStorage> TeachStorage::standard(const fs::path& dataFolder, MovedAsideObserver movedAside) {
    // Only the data folder is made here, and none is returned when that fails. The "Voice" folder
    // follows in prepareFolder.
    if (dataFolder.empty() || !makeFolder(dataFolder)) return std::nullopt;
    return TeachStorage(dataFolder, std::move(movedAside));
}

fs::path TeachStorage::folder(const TeachSet& set) const { return root_ / set.folderName(); }

fs::path TeachStorage::takesFileURL(const TeachSet& set) const { return folder(set) / std::string(takesFileName); }

fs::path TeachStorage::pathFileURL() const { return root_ / "path.json"; }

fs::path TeachStorage::audioURL(const TeachSet& set, std::string_view sentenceID, std::string_view extension) const {
    return folder(set) / (fileStem(sentenceID) + "." + std::string(extension));
}

// Works by character, not by byte, so a symbol of several bytes becomes a single dash: "a/b c"
// gives "a-b-c". A slash in an id thus cannot lead into another folder, and an empty id still gets
// a usable name.
std::string TeachStorage::fileStem(std::string_view sentenceID) {
    if (sentenceID.empty()) return "take";
    std::string stem;
    for (const UnicodeScalar scalar : decodeScalars(sentenceID)) {
        if (isAlphanumeric(scalar) || scalar == U'-' || scalar == U'_')
            appendScalar(stem, scalar);
        else
            stem += '-';
    }
    return stem;
}

tl::expected<fs::path, FileSystemError> TeachStorage::prepareFolder(const std::optional<TeachSet>& set) const {
    if (auto made = makeFolder(root_); !made) return tl::unexpected(made.error());
    // The root is marked before a set folder is made in it, and a failure to mark stops the
    // preparation.
    if (auto marked = excludeFromBackup(root_); !marked) return tl::unexpected(marked.error());
    if (!set) return root_;
    const fs::path setFolder = folder(*set);
    if (auto made = makeFolder(setFolder); !made) return tl::unexpected(made.error());
    return setFolder;
}

// A missing item and a file system without extended attributes both count as success; any other
// failure is returned.
tl::expected<void, FileSystemError> TeachStorage::excludeFromBackup(const fs::path& item) {
    std::error_code ec;
    if (!fs::exists(item, ec)) return {};
    constexpr std::string_view value = "false";
    if (::setxattr(item.c_str(), backupAttribute, value.data(), value.size(), 0) != 0) {
        if (notSupported(errno)) return {};
        return failure(errno, item);
    }
    return {};
}

// None means the file system has no such attributes. An unset attribute, any other read error and
// a different value all give false. The value must be exactly the five bytes of "false", and one
// too long for the buffer fails the read.
std::optional<bool> TeachStorage::isExcludedFromBackup(const fs::path& item) {
    char value[16];
    const ssize_t n = ::getxattr(item.c_str(), backupAttribute, value, sizeof value);
    if (n < 0) {
        if (notSupported(errno)) return std::nullopt;
        return false;
    }
    return std::string_view(value, std::size_t(n)) == "false";
}

// Unlike the overload that only builds a path, this one creates the folders first, so the file can
// be opened for writing right away.
std::optional<fs::path> TeachStorage::audioURL(const std::string& sentenceID, const TeachSet& set) {
    if (!prepareFolder(set)) return std::nullopt;
    return audioURL(set, sentenceID, audioExtension);
}

tl::expected<void, FileSystemError> TeachStorage::saveTakes(const TeachTake& take, const TeachSet& set) {
    if (auto prepared = prepareFolder(set); !prepared) return tl::unexpected(prepared.error());
    const fs::path file = takesFileURL(set);
    // JSON has no form for an infinite or undefined number: such a take
    // cannot be encoded, and nothing on disk is touched.
    if (!std::isfinite(take.peakLevel) || !std::isfinite(take.duration)) return failure(EINVAL, file);
    std::vector<TeachTake> takes;
    std::string text;
    const FileRead read = readWhole(file, text);
    // A missing file is simply an empty list, so the first save of a set moves nothing aside.
    if (read != FileRead::missing) {
        // A failed read becomes a default decoding error, so that unreadable and undecodable files
        // share one branch below.
        auto decoded = read == FileRead::read ? decodeTakes(text)
                                              : tl::expected<std::vector<TeachTake>, DecodingError>(
                                                    tl::unexpect, DecodingError{});
        if (decoded) {
            takes = std::move(*decoded);
        } else {
            // Writing over it would lose every earlier take of the set.
            auto aside = moveAside(file);
            // When the old file cannot be moved, the save ends here and leaves it in place.
            if (!aside) return tl::unexpected(aside.error());
            if (movedAside_) movedAside_(MovedAside{file, *aside});
        }
    }
    // Added at the end, so the file keeps the order in which takes were saved.
    takes.push_back(take);
    if (auto written = replaceFile(file, encodeTakes(takes)); !written) return written;
    // An error from this call comes after the take is already on disk.
    return excludeFromBackup(root_);
}

// Missing, unreadable and undecodable files all give an empty list. The file stays where it is;
// only saveTakes moves one aside.
std::vector<TeachTake> TeachStorage::loadTakes(const TeachSet& set) {
    std::string text;
    if (readWhole(takesFileURL(set), text) != FileRead::read) return {};
    auto decoded = decodeTakes(text);
    return decoded ? std::move(*decoded) : std::vector<TeachTake>{};
}

// Any entry without a .json ending counts as audio if its folder's name parses as a set, so
// "level-61" is passed over. A folder that cannot be opened is skipped and the others are still
// listed.
std::vector<fs::path> TeachStorage::allTakes() const {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator entries(root_, ec);
    if (ec) return files;
    for (const fs::directory_entry& entry : entries) {
        if (!TeachSet::fromFolderName(entry.path().filename().string())) continue;
        std::error_code inner;
        fs::directory_iterator items(entry.path(), inner);
        if (inner) continue;
        for (const fs::directory_entry& item : items)
            if (item.path().extension() != ".json") files.push_back(item.path());
    }
    // Directory iteration has no defined order; sorting by path makes the result repeatable.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
    return files;
}

std::int64_t TeachStorage::totalBytes() const {
    std::int64_t total = 0;
    for (const fs::path& file : allTakes()) {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        // A file whose size cannot be read, for instance because it has just been removed, adds
        // nothing.
        if (!ec) total += static_cast<std::int64_t>(size);
    }
    return total;
}

// Deletes what allTakes lists, so the .json lists stay and hasAnyTake can still be true
// afterwards. The result counts successful removals and is lower than the number of files when
// some fail.
std::int64_t TeachStorage::deleteAll() const {
    std::int64_t removed = 0;
    for (const fs::path& file : allTakes()) {
        std::error_code ec;
        if (fs::remove_all(file, ec) > 0 && !ec) ++removed;
    }
    return removed;
}

// Goes by the lists, not by the audio files: the first kept take of any set settles it, and a set
// with only skipped takes does not count.
bool TeachStorage::hasAnyTake() const {
    std::error_code ec;
    fs::directory_iterator entries(root_, ec);
    if (ec) return false;
    for (const fs::directory_entry& entry : entries) {
        const auto set = TeachSet::fromFolderName(entry.path().filename().string());
        if (!set) continue;
        std::string text;
        if (readWhole(entry.path() / std::string(takesFileName), text) != FileRead::read) continue;
        const auto takes = decodeTakes(text);
        // A list that cannot be decoded is passed over, since another set may still hold a kept
        // take.
        if (!takes) continue;
        for (const TeachTake& take : *takes)
            if (take.outcome == TeachOutcome::kept) return true;
    }
    return false;
}

} // namespace quillotte
