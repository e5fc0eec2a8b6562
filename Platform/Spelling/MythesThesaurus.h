#pragma once

#include "Platform/Spelling/Thesaurus.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace quillotte::platform {

// The English thesaurus of mythes-en-us (the MyThes format: an index of
// words with the offsets of their entries, and the entries, one sense a line
// as "(pos)|term|term (generic term)|term (antonym)..."). The index is read
// once (a few MB); entries are read from the file when asked for. The
// process holds one copy per file; any thread.
class MythesThesaurus final : public Thesaurus {
public:
    static std::filesystem::path defaultFiles() { return "/usr/share/mythes/th_en_US_v2"; }
    // The thesaurus of `files` + ".idx" and ".dat", or none when they are
    // missing or not of the format.
    static std::shared_ptr<MythesThesaurus> shared(std::filesystem::path files = defaultFiles());

    std::optional<Entry> entry(std::string_view word) const override;

private:
    MythesThesaurus(std::filesystem::path data, std::unordered_map<std::string, long> offsets);
    std::filesystem::path data_;
    std::unordered_map<std::string, long> offsets_;
    mutable std::mutex mutex_;
};

} // namespace quillotte::platform
