/*
 * Serves typed values from an in-memory mirror of one JSON file. A read takes the state's mutex,
 * compares the file's stamp with the mirror's and parses again only when they differ or the stamp
 * is too young to trust. A change also takes the file lock, refreshes under it, edits a copy of
 * the mirror, writes that to a temporary file and renames it into place. The mutex is always taken
 * before the file lock, and that order must stay, or two threads could wait on each other.
 * Unparsable files are renamed aside and noted in a list shared by the whole process.
 */
#include "Platform/Defaults/JsonFileUserDefaults.h"

#include "Platform/Defaults/DefaultsFileFormat.h"
#include "Platform/Paths/Paths.h"

#include <fmt/format.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quillotte::platform {

namespace {

std::mutex movedAsideMutex;
// Hold `movedAsideMutex` for as long as the returned reference is in use.
std::vector<JsonFileUserDefaults::MovedAside>& movedAsideFiles() {
    static std::vector<JsonFileUserDefaults::MovedAside> files;
    return files;
}

void noteMovedAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
    std::lock_guard lock(movedAsideMutex);
    movedAsideFiles().push_back({file, aside});
}

// Several objects of a process read the same file; what it holds that no
// one can read is said once per process, and again only when it changes.
bool isNewUnreadableCount(const std::filesystem::path& file, std::size_t count) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::size_t> reported;
    std::lock_guard lock(mutex);
    // The first sight of a file stores its count; later calls compare with it. Counts of 0, 2, 2,
    // 0, 2 in turn give false, true, false, false, true: a drop to zero is remembered but not
    // reported.
    auto [entry, added] = reported.try_emplace(file, count);
    if (added) return count > 0;
    if (entry->second == count) return false;
    entry->second = count;
    return count > 0;
}

// What tells one version of the file from another without reading it.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    // Modification time can be set back by a program, but the change time then moves, so both are
    // compared.
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedNanoseconds = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::int64_t nanosecondsOf(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileStamp stampOf(const struct stat& info) {
    return FileStamp{info.st_dev, info.st_ino, info.st_size, nanosecondsOf(info.st_mtim), nanosecondsOf(info.st_ctim)};
}

// Uses the wall clock, not a monotonic one, because the result is compared with file times.
std::int64_t wallNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanosecondsOf(now);
}

// File systems keep times at a few milliseconds' grain or coarser, and a freed
// inode number is soon given out again: a file replaced this recently may
// carry the same stamp as the one it replaced.
constexpr std::int64_t racyWindowNanoseconds = 2'000'000'000;

std::string errnoText(int error) { return std::strerror(error); }

// An exclusive flock on the lock file, held for one read-modify-write.
class FileLock {
public:
    // The folder must exist already; the lock file is made if needed and left in place afterwards,
    // since unlinking it would let two writers lock different files under one name. `error` is set
    // only when nothing is returned. An flock belongs to the open file, so two objects in one
    // process exclude each other too, and a second acquire by the holder would wait on itself.
    static std::optional<FileLock> acquire(const std::filesystem::path& path, int& error) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            return std::nullopt;
        }
        // Waits without a time limit for the other holder; a signal only restarts the wait.
        while (flock(fd, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error = errno;
            ::close(fd);
            return std::nullopt;
        }
        return FileLock(fd);
    }
    // The source is left with -1, so its destructor does not close the descriptor and drop the
    // lock.
    FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileLock& operator=(FileLock&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

// One write may take only part of the text: if 4 of 10 bytes go out, the loop goes on with the
// other 6. On false, errno still holds the cause.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename changes the folder's entries, which fsync on the file itself need not make durable.
bool syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Sixteen characters, which fits the buffer. It is exact only to the second, so callers need their
// own way to tell two names apart.
std::string utcSuffix() {
    const std::time_t now = std::time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(text, length);
}

// What `load` does next depends on this: `moved` counts as having no file, `fileChanged` means
// read again, `failed` blocks changes.
enum class Quarantine { moved, fileChanged, failed };

} // namespace

struct JsonFileUserDefaults::State {
    std::filesystem::path file;
    std::filesystem::path folder;
    std::filesystem::path lockFile;
    Logger log{"Defaults"};

    // Guards the fields below it. The paths above are set in the constructor and not changed
    // afterwards.
    std::mutex mutex;
    // A mirror of the file as last read or written; empty when there is none.
    DefaultsFileContents contents;
    // Without a stamp the next refresh reads the file whatever its state.
    std::optional<FileStamp> stamp;
    // Wall time just after the mirror was filled; `isRacy` measures the file's age against it.
    std::int64_t loadedAt = 0;
    // Cleared to force the next refresh to read the file even when the stamp matches.
    bool checked = false;
    // Set while the file exists but cannot be read: it must not be replaced.
    std::optional<int> readError;

    // Logs only when the error differs from the last one, so repeated reads do not fill the log.
    // The mirror is kept, so reads go on giving the last values known, while `readError` makes
    // changes fail.
    void noteReadFailure(int error) {
        if (readError != error)
            log.error("could not read the defaults file %{public}s: %{public}s", file.string(), errnoText(error));
        readError = error;
        checked = true;
    }

    // A missing file is a normal state: it clears any read error, so the next change may create
    // the file from an empty mirror.
    void noteNoFile() {
        contents = {};
        stamp.reset();
        readError.reset();
        checked = true;
    }

    // With a file modified at 10 s, a load at 11 s is racy (12 > 11) and one at 12 s is not.
    // `loadedAt` moves only on a load or write, so a racy mirror is read again on each refresh
    // until a load falls outside the window.
    bool isRacy(const FileStamp& s) const { return s.modifiedNanoseconds + racyWindowNanoseconds > loadedAt; }

    // Brings the mirror up to date with the file. Call with `mutex` held.
    void refresh(bool holdingFileLock) {
        struct stat info {};
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist either.
        if (::stat(file.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                noteNoFile();
            else
                noteReadFailure(errno);
            return;
        }
        // The mirror is reused only if every condition holds; after a read failure the file is
        // tried again each time.
        if (checked && !readError && stamp && *stamp == stampOf(info) && !isRacy(*stamp)) return;
        load(holdingFileLock);
    }

    void load(bool holdingFileLock) {
        // A second writer may replace the file between reading it and moving
        // it aside; then the new file is read instead. A few rounds suffice.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT || errno == ENOTDIR)
                    noteNoFile();
                else
                    noteReadFailure(errno);
                return;
            }
            struct stat info {};
            std::string text;
            // Taken from the open descriptor and before reading, so the stamp belongs to the file
            // being read even if its name is given to another meanwhile. A change made during the
            // read shows up later as a different stamp.
            bool readOk = fstat(fd, &info) == 0;
            int error = readOk ? 0 : errno;
            while (readOk) {
                char buffer[16384];
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0)
                    text.append(buffer, static_cast<std::size_t>(n));
                else if (n == 0)
                    break;
                else if (errno != EINTR) {
                    readOk = false;
                    error = errno;
                }
            }
            ::close(fd);
            if (!readOk) {
                noteReadFailure(error);
                return;
            }
            const FileStamp readStamp = stampOf(info);
            auto decoded = decodeDefaultsFile(text);
            if (decoded) {
                contents = std::move(*decoded);
                stamp = readStamp;
                loadedAt = wallNanoseconds();
                readError.reset();
                checked = true;
                if (isNewUnreadableCount(file, contents.unreadable.size()))
                    log.notice(
                        "defaults file %{public}s holds %{public}ld entries of an unknown form, kept as they are",
                        file.string(), static_cast<long>(contents.unreadable.size()));
                return;
            }
            switch (quarantine(readStamp, decoded.error(), holdingFileLock)) {
            case Quarantine::moved:
                noteNoFile();
                return;
            case Quarantine::failed:
                // The real cause was logged by `quarantine`. Some error must be set here, or
                // `change` would write over the file that could not be moved.
                noteReadFailure(EIO);
                return;
            case Quarantine::fileChanged:
                continue;
            }
        }
        // Each round met a file that was unparsable and then replaced. The recorded error makes
        // the next refresh try again.
        noteReadFailure(EAGAIN);
    }

    // Moves an unparsable file aside, unless another writer has replaced it since.
    Quarantine quarantine(const FileStamp& corrupt, const std::string& reason, bool holdingFileLock) {
        // Stays empty when the caller holds the lock: locking again through a new descriptor would
        // block for ever.
        std::optional<FileLock> lock;
        if (!holdingFileLock) {
            int error = 0;
            lock = FileLock::acquire(lockFile, error);
            if (!lock) {
                log.error(
                    "defaults file %{public}s could not be read (%{public}s) nor locked to move it aside: %{public}s",
                    file.string(), reason, errnoText(error));
                return Quarantine::failed;
            }
        }
        // Checked again under the lock, so that a good file just written by someone else is not
        // moved away. A file that has vanished also counts as changed; the next round of `load`
        // then finds none.
        struct stat info {};
        if (::stat(file.c_str(), &info) != 0 || stampOf(info) != corrupt) return Quarantine::fileChanged;

        const std::string base = file.string() + ".corrupt-" + utcSuffix();
        std::string aside = base;
        // rename would silently replace an earlier file of that name, so a second one in the same
        // second gets "-1", the next "-2".
        for (int n = 1; std::filesystem::exists(aside); ++n) aside = fmt::format("{}-{}", base, n);
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            log.error("defaults file %{public}s could not be read (%{public}s) nor moved aside: %{public}s",
                      file.string(), reason, errnoText(errno));
            return Quarantine::failed;
        }
        syncFolder(folder);
        log.error("defaults file %{public}s could not be read (%{public}s); moved it to %{public}s and using defaults",
                  file.string(), reason, aside);
        noteMovedAside(file, aside);
        return Quarantine::moved;
    }

    // Writes the text to a temporary file and renames it over the file.
    // Call with `mutex` and the file lock held.
    bool replaceFile(std::string_view text) {
        removeStaleTemporaries();
        static std::atomic<unsigned> counter{0};
        std::filesystem::path temporary;
        int fd = -1;
        // A name can still be taken by a file that could not be removed;
        // another one is tried then.
        for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
            // The process id separates processes and the shared counter separates objects within
            // one: process 412 starts with "defaults.json.tmp-412-0". The name must keep the
            // prefix that `removeStaleTemporaries` looks for, and the same folder, since rename
            // does not cross file systems.
            temporary = folder / fmt::format("{}.tmp-{}-{}", file.filename().string(), getpid(), counter.fetch_add(1));
            fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            // Only a taken name is worth another try; any other error would come back.
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) return failWrite("create", errno, {});
        // The data must reach the disk before the rename, or a crash could leave the file's name
        // on incomplete contents.
        if (!writeAll(fd, text) || fsync(fd) != 0) {
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            return failWrite("write", error, temporary);
        }
        if (::close(fd) != 0) return failWrite("close", errno, temporary);
        if (::rename(temporary.c_str(), file.c_str()) != 0) return failWrite("rename", errno, temporary);
        // The rename has already taken effect, so a failure here is logged and the change still
        // counts as made.
        if (!syncFolder(folder))
            log.error("could not sync the folder of the defaults file %{public}s: %{public}s", file.string(),
                      errnoText(errno));
        struct stat info {};
        if (::stat(file.c_str(), &info) == 0)
            stamp = stampOf(info);
        else
            stamp.reset();
        loadedAt = wallNanoseconds();
        return true;
    }

    // Every writer makes and renames its temporary file while it holds the
    // file lock, as this one does now: a temporary file seen here is what a
    // writer killed mid-way left behind. Call with the file lock held.
    void removeStaleTemporaries() {
        const std::string prefix = file.filename().string() + ".tmp-";
        std::error_code ec;
        // An error ends the sweep without failing the write; what remains is tried again at the
        // next one.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (!name.starts_with(prefix)) continue;
            if (::unlink(it->path().c_str()) == 0)
                log.notice("removed %{public}s, left by a write that did not finish", it->path().string());
        }
    }

    bool failWrite(const char* step, int error, const std::filesystem::path& temporary) {
        // `error` was passed by value, so unlink may change errno without harm.
        if (!temporary.empty()) ::unlink(temporary.c_str());
        log.error("could not save the defaults file %{public}s (%{public}s): %{public}s", file.string(),
                  std::string(step), errnoText(error));
        return false;
    }

    // Runs `mutate` at most once, which `setValue` relies on because it moves its value out.
    // `mutate` runs with the mutex and the file lock held, so it must not call back into this
    // object.
    tl::expected<void, DefaultsError> change(const std::function<void(DefaultsFileContents&)>& mutate) {
        std::lock_guard guard(mutex);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            log.error("could not make the folder %{public}s: %{public}s", folder.string(), ec.message());
            return tl::unexpected(DefaultsError::writeFailed);
        }
        int error = 0;
        // Declared after the mutex guard, so the file lock is released first.
        const auto lock = FileLock::acquire(lockFile, error);
        if (!lock) {
            log.error("could not lock the defaults file %{public}s: %{public}s", file.string(), errnoText(error));
            return tl::unexpected(DefaultsError::writeFailed);
        }
        // Under the lock no other writer is between this read and the rename.
        refresh(true);
        if (readError) return tl::unexpected(DefaultsError::readFailed);
        // Edits a copy, so a failed encode or write leaves the mirror's contents untouched.
        // Unreadable entries are copied along and so survive the rewrite.
        DefaultsFileContents next = contents;
        mutate(next);
        std::string text;
        try {
            text = encodeDefaultsFile(next);
        } catch (const std::exception& e) {
            log.error("could not encode the defaults: %{public}s", std::string(e.what()));
            return tl::unexpected(DefaultsError::writeFailed);
        }
        if (!replaceFile(text)) {
            // The file is as it was; so must the mirror be.
            checked = false;
            return tl::unexpected(DefaultsError::writeFailed);
        }
        contents = std::move(next);
        return {};
    }
};

std::shared_ptr<JsonFileUserDefaults> JsonFileUserDefaults::standard() {
    return open(Paths::current().config() / "defaults.json");
}

std::shared_ptr<JsonFileUserDefaults> JsonFileUserDefaults::open(std::filesystem::path file) {
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<JsonFileUserDefaults>(new JsonFileUserDefaults(std::move(file)));
}

JsonFileUserDefaults::JsonFileUserDefaults(std::filesystem::path file) : d(std::make_unique<State>()) {
    // Made absolute once, so a later change of working directory does not lead to another file.
    d->file = std::filesystem::absolute(file);
    d->folder = d->file.parent_path();
    d->lockFile = d->file.string() + ".lock";
}

JsonFileUserDefaults::~JsonFileUserDefaults() = default;

const std::filesystem::path& JsonFileUserDefaults::file() const { return d->file; }

std::vector<JsonFileUserDefaults::MovedAside> JsonFileUserDefaults::takeFilesMovedAside() {
    std::lock_guard lock(movedAsideMutex);
    return std::exchange(movedAsideFiles(), {});
}

std::optional<DefaultsValue> JsonFileUserDefaults::value(std::string_view key) const {
    std::lock_guard guard(d->mutex);
    // May take the file lock itself if the file turns out to be unparsable.
    d->refresh(false);
    const auto it = d->contents.values.find(key);
    if (it == d->contents.values.end()) return std::nullopt;
    return it->second;
}

tl::expected<void, DefaultsError> JsonFileUserDefaults::setValue(std::string_view key, DefaultsValue value) {
    const auto* text = std::get_if<std::string>(&value);
    if (!isValidDefaultsText(key) || (text && !isValidDefaultsText(*text)))
        return tl::unexpected(DefaultsError::invalidText);
    return d->change([&](DefaultsFileContents& contents) {
        // A key must not be in both maps, or `allKeys` would list it twice.
        if (const auto it = contents.unreadable.find(key); it != contents.unreadable.end())
            contents.unreadable.erase(it);
        contents.values.insert_or_assign(std::string(key), std::move(value));
    });
}

tl::expected<void, DefaultsError> JsonFileUserDefaults::removeValue(std::string_view key) {
    // The file is rewritten even when the key is absent.
    return d->change([&](DefaultsFileContents& contents) {
        if (const auto it = contents.values.find(key); it != contents.values.end()) contents.values.erase(it);
        if (const auto it = contents.unreadable.find(key); it != contents.unreadable.end())
            contents.unreadable.erase(it);
    });
}

std::vector<std::string> JsonFileUserDefaults::allKeys() const {
    std::lock_guard guard(d->mutex);
    d->refresh(false);
    std::vector<std::string> keys;
    auto a = d->contents.values.begin();
    auto b = d->contents.unreadable.begin();
    // Merges two sorted maps: values "a" and "c" with unreadable "b" give "a", "b", "c".
    // Unreadable keys are listed although `value` gives nothing for them.
    while (a != d->contents.values.end() || b != d->contents.unreadable.end()) {
        if (b == d->contents.unreadable.end() || (a != d->contents.values.end() && a->first < b->first))
            keys.push_back((a++)->first);
        else
            keys.push_back((b++)->first);
    }
    return keys;
}

} // namespace quillotte::platform
