#pragma once

#include "DictationData/Records/CleanupRuleRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class CleanupRule;
class ModelContext;

// The clean-up rules, the user's own and the switches of built-in ones, as
// the personalization store reads and writes them through its model
// context. Each write saves the context.
class CleanupRuleRows final {
public:
    // The row with this identifier; none when no row has it.
    static tl::expected<std::shared_ptr<CleanupRule>, AnyError> fetchCleanupRule(ModelContext& context,
                                                                                 const Uuid& identifier);
    CleanupRuleRows() = delete;

    // By order, then creation; without a subject, every rule.
    static tl::expected<std::vector<CleanupRuleRecord>, AnyError> ofSubject(ModelContext& context,
                                                                            const std::optional<std::string>& subject);
    // An own rule of the subject, trimmed. Errors: refused with the one
    // sentence for every problem.
    static tl::expected<Uuid, AnyError> save(ModelContext& context, const std::optional<Uuid>& identifier,
                                             const std::string& subjectKey, const std::string& text, bool isEnabled,
                                             Date date);
    // Errors: notFound.
    static tl::expected<void, AnyError> remove(ModelContext& context, const Uuid& identifier);
    // Refused before the store is read: an empty key would select the
    // subject's own rules.
    static std::optional<AnyError> builtInKeyRefusal(const std::string& builtInKey);
    // Switches a built-in rule of the subject on (no row) or off (one row).
    static tl::expected<void, AnyError> setBuiltIn(ModelContext& context, const std::string& subjectKey,
                                                   const std::string& builtInKey, bool isEnabled, Date date);
    // Every built-in rule of the subject on again; own rules stay.
    static tl::expected<void, AnyError> restoreBuiltIns(ModelContext& context, const std::string& subjectKey);
};

} // namespace quillotte
