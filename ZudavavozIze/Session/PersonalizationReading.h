#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Uuid.h"
#include "ZudavavozIze/Session/PersonalizationSaveResult.h"
#include "ZudavavozIze/Session/PersonalizationSnapshot.h"

#include <set>
#include <string>
#include <vector>

namespace quillotte {

// The personalization store as the session reads and writes it. None of
// these fail: a store failure gives a neutral answer and is logged by the
// adapter.
class PersonalizationReading {
public:
    virtual ~PersonalizationReading() = default;
    // The empty snapshot when the store cannot be read; blocksInsertion false.
    virtual Task<PersonalizationSnapshot> snapshot() = 0;
    // The enabled style override's kind, else the catalogue's.
    virtual Task<AppCategory> appCategory(std::string bundleIdentifier) = 0;
    virtual Task<bool> blocksInsertion(std::string bundleIdentifier) = 0;
    // One result per word, in order.
    virtual Task<std::vector<PersonalizationSaveResult>> saveSpokenWord(std::vector<std::string> words) = 0;
    virtual Task<void> removeSpokenWord(Uuid identifier) = 0;
    virtual Task<void> recordSnippetUse(std::set<Uuid> snippetIdentifiers) = 0;
};

} // namespace quillotte
