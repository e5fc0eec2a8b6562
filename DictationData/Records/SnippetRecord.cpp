/*
 * Compares snippets and converts them to and from JSON objects. Writing and reading use the same
 * seven keys, so a key renamed on one side must be renamed on the other. Reading fills a local
 * record field by field and returns the first error it meets, so no half-read snippet reaches the
 * caller.
 */
#include "DictationData/Records/SnippetRecord.h"

#include "DictationData/Records/RecordDates.h"

#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Text/Normalization.h"

namespace quillotte {

// The trigger and expansion compare under canonical equivalence, so texts that differ only in
// composed or decomposed accents are equal. Usage count and both dates take part too, so a snippet
// that was merely used once more is no longer equal to its older copy.
bool operator==(const SnippetRecord& a, const SnippetRecord& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.trigger, b.trigger) &&
           canonicallyEqual(a.expansion, b.expansion) && a.isEnabled == b.isEnabled && a.usageCount == b.usageCount &&
           a.createdAt == b.createdAt && a.modifiedAt == b.modifiedAt;
}

nlohmann::ordered_json SnippetRecord::encoded(RecordDateCoding dates) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["identifier"] = identifier.string();
    json["trigger"] = trigger;
    json["expansion"] = expansion;
    json["isEnabled"] = isEnabled;
    json["usageCount"] = usageCount;
    // Both dates share one coding; reading them back needs the same one, as a number is refused
    // under iso8601 and a text under referenceSeconds.
    json["createdAt"] = RecordDates::encode(createdAt, dates);
    json["modifiedAt"] = RecordDates::encode(modifiedAt, dates);
    return json;
}

tl::expected<SnippetRecord, DecodingError> SnippetRecord::decoded(const nlohmann::ordered_json& json,
                                                                   RecordDateCoding dates) {
    const std::vector<std::string> path;
    // Checks that the root is an object before any key is looked up in it.
    if (auto object = JsonFields::requireObject(json, path); !object) return tl::unexpected(object.error());
    SnippetRecord r;
    auto identifier = RecordDates::decodeUuid(json, "identifier", path);
    if (!identifier) return tl::unexpected(identifier.error());
    r.identifier = *identifier;
    // The checks run in key order, so when several fields are bad, the error names the first of
    // them in this order.
    auto trigger = JsonFields::string(json, "trigger", path);
    if (!trigger) return tl::unexpected(trigger.error());
    // Moves the text out of the result, which is not used again.
    r.trigger = std::move(*trigger);
    auto expansion = JsonFields::string(json, "expansion", path);
    if (!expansion) return tl::unexpected(expansion.error());
    r.expansion = std::move(*expansion);
    auto enabled = JsonFields::boolean(json, "isEnabled", path);
    if (!enabled) return tl::unexpected(enabled.error());
    r.isEnabled = *enabled;
    auto usage = JsonFields::integer(json, "usageCount", path);
    if (!usage) return tl::unexpected(usage.error());
    r.usageCount = *usage;
    auto created = RecordDates::decode(json, "createdAt", path, dates);
    if (!created) return tl::unexpected(created.error());
    r.createdAt = *created;
    auto modified = RecordDates::decode(json, "modifiedAt", path, dates);
    if (!modified) return tl::unexpected(modified.error());
    r.modifiedAt = *modified;
    return r;
}

} // namespace quillotte
