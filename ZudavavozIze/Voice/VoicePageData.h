#pragma once

#include "DictationCore/Concurrency/Task.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace quillotte {

class PersonalizationStore;

// What the Voice page reads of the personal dictionary and the learned
// corrections, and the page's width rule.
namespace VoicePageData {

struct KnownEntries {
    std::int64_t wordCount = 0;
    // Active learned corrections.
    std::int64_t pairCount = 0;
    // Every term, lower-cased.
    std::set<std::string> words;
    // Every correction whatever its state, "before→after" lower-cased.
    std::set<std::string> pairs;
};

// A read that fails counts as nothing of its kind; nothing is shown or logged.
Task<KnownEntries> loadKnownEntries(std::shared_ptr<PersonalizationStore> store);
std::string knownPairKey(const std::string& before, const std::string& after);
// 1040 above 1080, else the width less 40, never below 0.
double contentWidth(double width);

} // namespace VoicePageData

} // namespace quillotte
