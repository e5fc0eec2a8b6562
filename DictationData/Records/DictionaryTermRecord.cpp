/*
 * Compares dictionary terms and converts them to and from JSON objects. Reading passes each value
 * through a checked reader that gives either the value or an error. The first error ends the read,
 * so a caller gets a whole record or none. Both sides must use the same date coding, since no key
 * in the JSON tells which one was used.
 */
#include "DictationData/Records/DictionaryTermRecord.h"

#include "DictationData/Records/RecordDates.h"

#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Text/Normalization.h"

namespace quillotte {

// Texts compare under canonical equivalence, so "é" as one code point equals "e" followed by a
// combining acute accent. The other fields compare with their own ==.
bool operator==(const DictionaryTermRecord& a, const DictionaryTermRecord& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.term, b.term) &&
           canonicallyEqual(a.replacement, b.replacement) && canonicallyEqual(a.pronunciation, b.pronunciation) &&
           a.isStarred == b.isStarred && a.usageCount == b.usageCount && a.isLearned == b.isLearned &&
           a.isEnabled == b.isEnabled && a.allowsFuzzyMatch == b.allowsFuzzyMatch && a.createdAt == b.createdAt &&
           a.modifiedAt == b.modifiedAt;
}

nlohmann::ordered_json DictionaryTermRecord::encoded(RecordDateCoding dates) const {
    // An ordered_json object keeps insertion order, so the order of these assignments is the order
    // of the keys in the output.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["identifier"] = identifier.string();
    json["term"] = term;
    json["replacement"] = replacement;
    json["pronunciation"] = pronunciation;
    json["isStarred"] = isStarred;
    json["usageCount"] = usageCount;
    json["isLearned"] = isLearned;
    json["isEnabled"] = isEnabled;
    json["allowsFuzzyMatch"] = allowsFuzzyMatch;
    json["createdAt"] = RecordDates::encode(createdAt, dates);
    json["modifiedAt"] = RecordDates::encode(modifiedAt, dates);
    return json;
}

tl::expected<DictionaryTermRecord, DecodingError> DictionaryTermRecord::decoded(const nlohmann::ordered_json& json,
                                                                                 RecordDateCoding dates) {
    // The record is the root of its JSON, so the coding path given to the readers is empty.
    const std::vector<std::string> path;
    if (auto object = JsonFields::requireObject(json, path); !object) return tl::unexpected(object.error());
    DictionaryTermRecord r;
    auto identifier = RecordDates::decodeUuid(json, "identifier", path);
    if (!identifier) return tl::unexpected(identifier.error());
    r.identifier = *identifier;
    // The first pair is spelled out because it fixes the element type of the list; the braced
    // pairs after it convert to that type. Each pointer leads into r, so a loop step fills the
    // field directly.
    for (auto [key, into] : {std::pair<std::string_view, std::string*>{"term", &r.term},
                             {"replacement", &r.replacement},
                             {"pronunciation", &r.pronunciation}}) {
        auto v = JsonFields::string(json, key, path);
        if (!v) return tl::unexpected(v.error());
        *into = std::move(*v);
    }
    auto starred = JsonFields::boolean(json, "isStarred", path);
    if (!starred) return tl::unexpected(starred.error());
    r.isStarred = *starred;
    auto usage = JsonFields::integer(json, "usageCount", path);
    if (!usage) return tl::unexpected(usage.error());
    r.usageCount = *usage;
    for (auto [key, into] : {std::pair<std::string_view, bool*>{"isLearned", &r.isLearned},
                             {"isEnabled", &r.isEnabled},
                             {"allowsFuzzyMatch", &r.allowsFuzzyMatch}}) {
        auto v = JsonFields::boolean(json, key, path);
        if (!v) return tl::unexpected(v.error());
        *into = *v;
    }
    // Read with the caller's coding: a number under referenceSeconds, a text under iso8601. The
    // other form is a typeMismatch.
    auto created = RecordDates::decode(json, "createdAt", path, dates);
    if (!created) return tl::unexpected(created.error());
    r.createdAt = *created;
    auto modified = RecordDates::decode(json, "modifiedAt", path, dates);
    if (!modified) return tl::unexpected(modified.error());
    r.modifiedAt = *modified;
    return r;
}

} // namespace quillotte
