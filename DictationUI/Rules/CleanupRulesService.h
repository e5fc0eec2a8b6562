#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Rules/CleanupRuleSubject.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Normalization.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// One rule the user wrote: its identity stays when the text is edited.
struct OwnRuleEntry {
    Uuid id;
    std::string text;
    friend bool operator==(const OwnRuleEntry& a, const OwnRuleEntry& b) {
        return a.id == b.id && canonicallyEqual(a.text, b.text);
    }
};

// A writing kind of the user's own, as the rules page shows it: the built-in
// kind whose mark and built-in rules it borrows (if any), the letter of its
// mark (already trimmed and upper-cased) and its own sentences.
struct CustomKindRules {
    Uuid id;
    std::string name;
    std::optional<AppCategory> borrows;
    std::string letter;
    std::vector<std::string> sentences;

    friend bool operator==(const CustomKindRules& a, const CustomKindRules& b) {
        if (!(a.id == b.id && a.borrows == b.borrows && canonicallyEqual(a.name, b.name) &&
              canonicallyEqual(a.letter, b.letter) && a.sentences.size() == b.sentences.size()))
            return false;
        for (std::size_t i = 0; i < a.sentences.size(); ++i)
            if (!canonicallyEqual(a.sentences[i], b.sentences[i])) return false;
        return true;
    }
};

// Where the clean-up rules of every subject and the user's own kinds are
// read and changed. Called from the main executor; every answer comes back
// there. Nothing fails: a failed read answers empty, a failed write is
// dropped, and a refused or unwritten own rule answers no identifier.
class CleanupRulesService {
public:
    virtual ~CleanupRulesService() = default;

    // The built-in rule keys switched off for the subject.
    virtual Task<std::vector<std::string>> disabledBuiltIns(CleanupRuleSubject subject) = 0;
    // The subject's own rules, in the order they are shown.
    virtual Task<std::vector<OwnRuleEntry>> ownRules(CleanupRuleSubject subject) = 0;
    virtual Task<void> setBuiltIn(CleanupRuleSubject subject, std::string key, bool isOn) = 0;
    // Rewrites the subject's rule `replacing` when it has one, else adds a
    // rule; the identifier of the rule holding the trimmed text, or none.
    virtual Task<std::optional<Uuid>> addOwnRule(CleanupRuleSubject subject, std::optional<Uuid> replacing,
                                                 std::string text) = 0;
    // By identifier alone, whatever the subject.
    virtual Task<void> removeOwnRule(Uuid id) = 0;
    virtual Task<void> restoreBuiltIns(CleanupRuleSubject subject) = 0;
    // The user's kinds that are switched on, in the user's order.
    virtual Task<std::vector<CustomKindRules>> customKinds() = 0;
};

} // namespace quillotte
