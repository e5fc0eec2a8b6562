#pragma once

#include "DictationCore/Rules/CleanupRuleSubject.h"
#include "DictationUI/Rules/CleanupRulesService.h"

#include <optional>
#include <string>

namespace quillotte {

// What the rule editor is opened for: a new rule of a subject, or one of
// its own rules to rewrite.
struct RuleEditorRequest {
    CleanupRuleSubject subject;
    std::optional<OwnRuleEntry> entry;

    // "email/new", or the subject's key, "/" and the entry's identifier.
    std::string id() const { return subject.key() + "/" + (entry ? entry->id.string() : std::string("new")); }
    friend bool operator==(const RuleEditorRequest&, const RuleEditorRequest&) = default;
};

} // namespace quillotte
