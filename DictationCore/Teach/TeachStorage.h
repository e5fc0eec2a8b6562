#pragma once

#include "DictationCore/Teach/TeachTakeStoring.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The voice-training takes on disk: under the root, one folder per set
// ("short", "level-01" ... "level-60") holding "takes.json" (the set's takes,
// oldest first) and one audio file per recorded take, named after the
// sentence id. Every call reads or writes the disk afresh; nothing is cached
// and nothing here logs. A plain value, used from the main thread: two saves
// into one set must not run at the same time.
//
// The root is marked as not to be backed up with the freedesktop extended
// attribute "user.xdg.robots.backup" = "false"; on a file system without user
// attributes there is nothing to mark and that is no error.
class TeachStorage final : public TeachTakeStoring {
public:
    // Take audio files are mono Ogg Opus: the audio library writes no AAC, so no ".m4a".
    static constexpr std::string_view audioExtension = "opus";
    static constexpr std::string_view takesFileName = "takes.json";

    // An unreadable takes file that a save moved aside before writing anew.
    struct MovedAside {
        std::filesystem::path from;
        std::filesystem::path to;
    };
    using MovedAsideObserver = std::function<void(const MovedAside&)>;

    // A storage rooted at base/"Voice".
    explicit TeachStorage(const std::filesystem::path& base, MovedAsideObserver movedAside = nullptr);
    // The storage under the application's data folder, which is made when
    // missing; none when it cannot be.
    static std::optional<TeachStorage> standard(const std::filesystem::path& dataFolder,
                                                MovedAsideObserver movedAside = nullptr);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path folder(const TeachSet& set) const;
    std::filesystem::path takesFileURL(const TeachSet& set) const;
    // A location the course keeps for itself; never read or written here.
    std::filesystem::path pathFileURL() const;
    // folder(set)/stem.extension; makes nothing.
    std::filesystem::path audioURL(const TeachSet& set, std::string_view sentenceID, std::string_view extension) const;
    // Alphanumerics (letters, marks, numbers), "-" and "_" of the id kept,
    // every other scalar replaced by "-"; "take" for the empty id.
    static std::string fileStem(std::string_view sentenceID);

    // Makes the root (marked not to be backed up) and, with a set, its folder.
    [[nodiscard]] tl::expected<std::filesystem::path, FileSystemError> prepareFolder(
        const std::optional<TeachSet>& set) const;
    // Nothing to do when nothing is at the path.
    [[nodiscard]] static tl::expected<void, FileSystemError> excludeFromBackup(const std::filesystem::path& item);
    // False when the mark cannot be read; none where the file system keeps no such marks.
    static std::optional<bool> isExcludedFromBackup(const std::filesystem::path& item);

    std::optional<std::filesystem::path> audioURL(const std::string& sentenceID, const TeachSet& set) override;
    // Appends and rewrites the set's whole file atomically. A takes file that
    // exists but cannot be read or decoded is first moved aside to
    // "takes-unreadable-<UTC time>.json" in the same folder (reported to the
    // observer); when that fails nothing is written. A take with a peak or a
    // duration that is not a finite number fails with EINVAL (JSON cannot
    // hold it) and writes nothing.
    [[nodiscard]] tl::expected<void, FileSystemError> saveTakes(const TeachTake& take, const TeachSet& set) override;
    std::vector<TeachTake> loadTakes(const TeachSet& set) override;

    // The audio files of every set folder (every item but .json files),
    // sorted by path.
    std::vector<std::filesystem::path> allTakes() const;
    // Their sizes added up; an item without a readable size adds 0.
    std::int64_t totalBytes() const;
    // Removes them; answers how many went. Takes files, folders and the takes
    // in them stay.
    std::int64_t deleteAll() const;
    // Whether any set's takes file holds a recorded (kept) take. Counted from
    // the takes files, so deleting the recordings does not change it.
    bool hasAnyTake() const;

    friend bool operator==(const TeachStorage& a, const TeachStorage& b) { return a.root_ == b.root_; }

private:
    std::filesystem::path root_;
    MovedAsideObserver movedAside_;
};

} // namespace quillotte
