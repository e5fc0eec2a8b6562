#pragma once

#include "Platform/Language/NameTagger.h"

#include <atomic>
#include <map>
#include <string>

namespace quillotte::platform {

// A name tagger for tests: names are the words it was told about, looked up
// exactly; it counts how often it was asked.
class FakeNameTagger final : public NameTagger {
public:
    void addName(std::string word, NameTag tag = NameTag::personalName) { names_[std::move(word)] = tag; }

    std::optional<NameTag> firstWordTag(std::string_view text, ByteRange range) const override;

    int calls() const { return calls_; }

private:
    std::map<std::string, NameTag, std::less<>> names_;
    mutable std::atomic<int> calls_{0};
};

} // namespace quillotte::platform
