#pragma once

#include "Platform/Defaults/UserDefaults.h"
#include "Platform/Log/Logger.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace quillotte::platform {

// User defaults kept in one JSON file (DefaultsFileFormat.h), by default
// `Paths::config()/defaults.json`. Safe from any thread, and from several
// processes or instances on one file:
//
// - Every change is a read-modify-write under an exclusive `flock` on
//   "<file>.lock" beside it, so two writers never lose each other's keys;
//   of two writes to one key, the last complete one wins.
// - The file is replaced atomically: a temporary file in the same folder is
//   written and fsynced, renamed over the file, and the folder fsynced. A
//   reader sees the old file or the new one, never a part.
// - Before every read the file is checked (device, inode, size, change
//   times) and read again when another writer replaced it. File times are
//   coarse, so a file changed in the last two seconds is always read again.
//
// A file that cannot be parsed (truncated, garbage, wrong shape) is moved
// aside to "<file>.corrupt-<UTC time>", an error naming both paths is logged
// (category "Defaults"), and reads give no values until the next write makes
// a new file. A file that exists but cannot be read (permissions, I/O) is
// never written over: changes fail with `readFailed` until it reads again.
class JsonFileUserDefaults : public UserDefaults {
public:
    // The standard defaults: Paths::current().config() / "defaults.json".
    static std::shared_ptr<JsonFileUserDefaults> standard();
    // Folders are made on the first write.
    static std::shared_ptr<JsonFileUserDefaults> open(std::filesystem::path file);

    ~JsonFileUserDefaults() override;

    std::optional<DefaultsValue> value(std::string_view key) const override;
    [[nodiscard]] tl::expected<void, DefaultsError> setValue(std::string_view key, DefaultsValue value) override;
    [[nodiscard]] tl::expected<void, DefaultsError> removeValue(std::string_view key) override;
    std::vector<std::string> allKeys() const override;

    const std::filesystem::path& file() const;

    // The unparsable files this process moved aside, each once: whoever
    // takes them tells the user that the settings were reset and where the
    // old file is.
    struct MovedAside {
        std::filesystem::path file;
        std::filesystem::path movedTo;
    };
    static std::vector<MovedAside> takeFilesMovedAside();

private:
    struct State;
    explicit JsonFileUserDefaults(std::filesystem::path file);

    const std::unique_ptr<State> d;
};

} // namespace quillotte::platform
