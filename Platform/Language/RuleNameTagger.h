#pragma once

#include "Platform/Language/NameTagger.h"

namespace quillotte::platform {

// The name tagger of this platform: there is no system name tagger on Linux,
// so a few rules of our own decide from the text itself. A word counts as a
// name only when it starts with a capital and the text shows it is one:
//   - a title before a capitalised word ("Dr Jones", "Mrs Patel"): a person;
//   - a company word after it ("Acme Inc", "Initech Ltd"): an organization;
//   - a place word after it ("Paris Street", "Hudson River"): a place;
//   - another capitalised word after it, not "I" and not after a sentence
//     end ("Anna Smith called"): a person;
//   - the same word capitalised again later, inside a sentence ("Paris is
//     lovely, we love Paris"): a person.
// Anything else is no name, so a capital that merely opens a sentence is
// never taken for one; nor is a conjunction or an article, whatever follows
// it. Stateless; any thread.
class RuleNameTagger final : public NameTagger {
public:
    std::optional<NameTag> firstWordTag(std::string_view text, ByteRange range) const override;
};

} // namespace quillotte::platform
