/*
 * Keeps two sorts of row in one table: the user's own rules, which have an empty built-in key, and
 * switches for built-in rules, which carry the key. A built-in rule counts as on when it has no
 * switch row, so turning it on deletes rows and turning it off writes one. Methods that change one
 * sort must test the key to leave the other alone. Each write ends by saving the context it was
 * given.
 */
#include "DictationData/Personalization/CleanupRuleRows.h"

#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/CleanupRule.h"
#include "DictationData/Personalization/PersonalRecordMapping.h"
#include "DictationData/Personalization/RowWithIdentifier.h"
#include "DictationData/Records/StoreError.h"

#include "DictationCore/Rules/CleanupRuleBook.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include "Platform/Log/Logger.h"

#include <algorithm>

namespace quillotte {

tl::expected<std::vector<CleanupRuleRecord>, AnyError>
CleanupRuleRows::ofSubject(ModelContext& context, const std::optional<std::string>& subject) {
    FetchDescriptor<CleanupRule> descriptor;
    if (subject) descriptor.predicate = CleanupRule::subjectKey == *subject;
    // Creation time settles ties in the order. Ties are normal, since switches are inserted with
    // order 0, the same order as a subject's first own rule.
    descriptor.sortBy.emplace_back(CleanupRule::order);
    descriptor.sortBy.emplace_back(CleanupRule::createdAt);
    auto rows = context.fetch(descriptor);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    std::vector<CleanupRuleRecord> records;
    for (const auto& row : *rows) records.push_back(PersonalRecordMapping::record(*row));
    return records;
}

tl::expected<std::shared_ptr<CleanupRule>, AnyError> CleanupRuleRows::fetchCleanupRule(ModelContext& context,
                                                                                       const Uuid& identifier) {
    return rowWithIdentifier<CleanupRule>(context, identifier);
}

// Checks the text against the subject's other own rules before anything is inserted or changed, so
// a refused rule leaves the context as it was. New and existing rows then share the same
// assignments.
tl::expected<Uuid, AnyError> CleanupRuleRows::save(ModelContext& context, const std::optional<Uuid>& identifier,
                                                   const std::string& subjectKey, const std::string& text,
                                                   bool isEnabled, Date date) {
    const std::string trimmed = trimmingWhiteSpaceAndNewlines(text);
    // A lookup that fails counts as no row: the rule is then checked as new
    // and stored under the given identifier.
    std::shared_ptr<CleanupRule> row;
    if (identifier)
        if (auto found = fetchCleanupRule(context, *identifier)) row = *found;
    // Read before the new row is inserted, so the rule being saved can't turn up among its own
    // rivals.
    auto subject = ofSubject(context, subjectKey);
    if (!subject) return tl::unexpected(subject.error());
    std::vector<std::string> others;
    std::optional<std::int64_t> highestOrder;
    for (const CleanupRuleRecord& rule : *subject) {
        // Switches take no part in the check: they are stored without text, and their order 0 says
        // nothing about the user's list.
        if (!rule.isOwnRule()) continue;
        // The rule being edited is left out, or saving it with unchanged text would be compared
        // with itself.
        if (row && rule.id == row->get(CleanupRule::identifier)) continue;
        others.push_back(rule.text);
        // The first rule seen seeds the maximum, so no starting value has to be assumed. Orders 0,
        // 4 and 2 give 4 and a new rule gets 5; with no other own rules the value stays empty and
        // a new rule gets 0.
        highestOrder = std::max(highestOrder.value_or(rule.order), rule.order);
    }
    if (CleanupRuleBook::validateOwnRule(trimmed, others, !row))
        return tl::unexpected(AnyError(StoreError::refused(std::string(CleanupRuleBook::storeRefusalMessage))));
    if (!row) {
        // Text and flags here are only placeholders, overwritten below. The order is the
        // exception: it is set here and not touched again, so editing a rule does not move it.
        row = std::make_shared<CleanupRule>(identifier.value_or(Uuid::random()), subjectKey, "", "", true,
                                            highestOrder ? *highestOrder + 1 : 0, date);
        context.insert(row);
    }
    // A row found under the identifier becomes this subject's own rule,
    // wherever it was: it keeps its order and creation time.
    row->set(CleanupRule::subjectKey, subjectKey);
    // The empty key is what marks the row as an own rule. If a key stayed behind, restoreBuiltIns
    // would delete the row along with the switches.
    row->set(CleanupRule::builtInKey, std::string());
    row->set(CleanupRule::text, trimmed);
    row->set(CleanupRule::isEnabled, isEnabled);
    row->set(CleanupRule::modifiedAt, date);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    platform::Logger("Personalization")
        .info("clean-up rule saved subject=%{public}s length=%{public}ld", subjectKey,
              static_cast<std::int64_t>(characterCount(trimmed)));
    return row->get(CleanupRule::identifier);
}

// The lookup result is handed on whole, so a failed lookup and a missing row are both dealt with
// in deleteByIdentifier.
tl::expected<void, AnyError> CleanupRuleRows::remove(ModelContext& context, const Uuid& identifier) {
    return deleteByIdentifier(context, fetchCleanupRule(context, identifier));
}

std::optional<AnyError> CleanupRuleRows::builtInKeyRefusal(const std::string& builtInKey) {
    if (builtInKey.empty()) return AnyError(StoreError::refused("That is not a built-in rule."));
    return std::nullopt;
}

// Expects a key that builtInKeyRefusal has passed, because this method does not test it again.
// With an empty key the predicate would match the subject's own rules, and switching on would
// delete them.
tl::expected<void, AnyError> CleanupRuleRows::setBuiltIn(ModelContext& context, const std::string& subjectKey,
                                                         const std::string& builtInKey, bool isEnabled, Date date) {
    FetchDescriptor<CleanupRule> switches;
    switches.predicate = CleanupRule::subjectKey == subjectKey && CleanupRule::builtInKey == builtInKey;
    auto rows = context.fetch(switches);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    // On is the state without a row, so the matching rows are deleted rather than set to enabled.
    // If there are none, the rule is already on.
    if (isEnabled) {
        for (const auto& row : *rows) context.remove(row);
    } else if (!rows->empty()) {
        // Existing switches are reused, so switching off twice does not add a second row. Should
        // several rows match, they are all set alike.
        for (const auto& row : *rows) {
            row->set(CleanupRule::isEnabled, false);
            row->set(CleanupRule::modifiedAt, date);
        }
    } else {
        context.insert(std::make_shared<CleanupRule>(Uuid::random(), subjectKey, builtInKey, "", false, 0, date));
    }
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return {};
}

tl::expected<void, AnyError> CleanupRuleRows::restoreBuiltIns(ModelContext& context, const std::string& subjectKey) {
    FetchDescriptor<CleanupRule> subject;
    subject.predicate = CleanupRule::subjectKey == subjectKey;
    auto rows = context.fetch(subject);
    if (!rows) return tl::unexpected(AnyError(rows.error()));
    // The key is tested row by row because the fetch also returns the subject's own rules, which
    // must survive.
    for (const auto& row : *rows)
        if (!row->get(CleanupRule::builtInKey).empty()) context.remove(row);
    if (auto saved = context.save(); !saved) return tl::unexpected(AnyError(saved.error()));
    return {};
}

} // namespace quillotte
