#pragma once

#include "Platform/Spelling/Thesaurus.h"

#include <map>

namespace quillotte::platform {

// The thesaurus of tests: the entries the test adds.
class FakeThesaurus final : public Thesaurus {
public:
    void add(std::string word, Entry entry) { entries_[std::move(word)] = std::move(entry); }
    std::optional<Entry> entry(std::string_view word) const override {
        const auto found = entries_.find(word);
        if (found == entries_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace quillotte::platform
