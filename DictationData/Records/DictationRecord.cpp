/*
 * Compares dictation records and carries them to JSON and back. Encoding and decoding use the same
 * key names and both take a RecordDateCoding, so a document has to be read with the coding it was
 * written with. Decoding checks the root, then fills a local record field by field; the first
 * error ends it, and the caller gets either a whole record or that error, never a half-filled one.
 */
#include "DictationData/Records/DictationRecord.h"

#include "DictationData/Records/RecordDates.h"

#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Text/Normalization.h"

namespace quillotte {

// Each field takes part, schemaVersion included, so two records with the same content but
// different versions are unequal. The speed is compared exactly, without a tolerance.
bool operator==(const DictationRecord& a, const DictationRecord& b) {
    const auto same = [](const std::string& x, const std::string& y) { return canonicallyEqual(x, y); };
    return a.identifier == b.identifier && a.createdAt == b.createdAt && same(a.dayKey, b.dayKey) &&
           same(a.timeZoneIdentifier, b.timeZoneIdentifier) && same(a.rawTranscript, b.rawTranscript) &&
           same(a.cleanedText, b.cleanedText) && same(a.insertedText, b.insertedText) &&
           same(a.finalText, b.finalText) && a.finalTextUpdatedAt == b.finalTextUpdatedAt &&
           same(a.targetBundleIdentifier, b.targetBundleIdentifier) && same(a.appCategory, b.appCategory) &&
           a.insertedWordCount == b.insertedWordCount && a.wordsPerMinute == b.wordsPerMinute &&
           a.holdDurationMilliseconds == b.holdDurationMilliseconds &&
           a.speechDurationMilliseconds == b.speechDurationMilliseconds &&
           a.transcriptionMilliseconds == b.transcriptionMilliseconds &&
           a.cleanupMilliseconds == b.cleanupMilliseconds && a.insertionMilliseconds == b.insertionMilliseconds &&
           same(a.speechEngineIdentifier, b.speechEngineIdentifier) && same(a.speechModelBuild, b.speechModelBuild) &&
           same(a.cleanupEngineIdentifier, b.cleanupEngineIdentifier) &&
           same(a.cleanupModelBuild, b.cleanupModelBuild) && same(a.insertionStrategy, b.insertionStrategy) &&
           a.wasRawFallback == b.wasRawFallback && same(a.rejectionReason, b.rejectionReason) &&
           a.wordsCorrectedCount == b.wordsCorrectedCount && a.dictionaryFixCount == b.dictionaryFixCount &&
           same(a.sourceDeviceName, b.sourceDeviceName) && a.schemaVersion == b.schemaVersion;
}

// An ordered_json object keeps its keys in insertion order, so the order of these assignments is
// the order in the output. A key renamed here has to be renamed in decoded() as well.
nlohmann::ordered_json DictationRecord::encoded(RecordDateCoding dates) const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["identifier"] = identifier.string();
    json["createdAt"] = RecordDates::encode(createdAt, dates);
    json["dayKey"] = dayKey;
    json["timeZoneIdentifier"] = timeZoneIdentifier;
    json["rawTranscript"] = rawTranscript;
    json["cleanedText"] = cleanedText;
    json["insertedText"] = insertedText;
    json["finalText"] = finalText;
    // With no date the key is left out rather than written as null; decoded() reads either form as
    // none.
    if (finalTextUpdatedAt) json["finalTextUpdatedAt"] = RecordDates::encode(*finalTextUpdatedAt, dates);
    json["targetBundleIdentifier"] = targetBundleIdentifier;
    json["appCategory"] = appCategory;
    json["insertedWordCount"] = insertedWordCount;
    json["wordsPerMinute"] = wordsPerMinute;
    json["holdDurationMilliseconds"] = holdDurationMilliseconds;
    json["speechDurationMilliseconds"] = speechDurationMilliseconds;
    json["transcriptionMilliseconds"] = transcriptionMilliseconds;
    json["cleanupMilliseconds"] = cleanupMilliseconds;
    json["insertionMilliseconds"] = insertionMilliseconds;
    json["speechEngineIdentifier"] = speechEngineIdentifier;
    json["speechModelBuild"] = speechModelBuild;
    json["cleanupEngineIdentifier"] = cleanupEngineIdentifier;
    json["cleanupModelBuild"] = cleanupModelBuild;
    json["insertionStrategy"] = insertionStrategy;
    json["wasRawFallback"] = wasRawFallback;
    json["rejectionReason"] = rejectionReason;
    json["wordsCorrectedCount"] = wordsCorrectedCount;
    json["dictionaryFixCount"] = dictionaryFixCount;
    json["sourceDeviceName"] = sourceDeviceName;
    json["schemaVersion"] = schemaVersion;
    return json;
}

namespace {

// Reads a member as a double and reports a wrong type with the full path to it. Whole numbers pass
// as well: 120 becomes 120.0.
tl::expected<double, DecodingError> number(const nlohmann::ordered_json& object, std::string_view key,
                                           const std::vector<std::string>& path) {
    auto value = JsonFields::member(object, key, path);
    if (!value) return tl::unexpected(value.error());
    // Checked first because get<double>() throws on a string or boolean, while this function
    // reports errors through its return value.
    if (!(*value)->is_number()) {
        // The path names the parent object, so the key is added to a copy: from the empty root
        // path, a bad speed is reported at wordsPerMinute.
        std::vector<std::string> at = path;
        at.emplace_back(key);
        return tl::unexpected(DecodingError{DecodingError::Kind::typeMismatch, std::move(at),
                                            "Expected to decode Double but found another type instead."});
    }
    return (*value)->get<double>();
}

} // namespace

tl::expected<DictationRecord, DecodingError> DictationRecord::decoded(const nlohmann::ordered_json& json,
                                                                       RecordDateCoding dates) {
    // Empty, as the record is the root of the document.
    const std::vector<std::string> path;
    // Has to come before the member reads, which expect an object.
    if (auto object = JsonFields::requireObject(json, path); !object) return tl::unexpected(object.error());
    DictationRecord r;
    // Shared by the two helpers below. Once it is set, their later calls return at once, so it
    // keeps the earliest error: if dayKey and rawTranscript are both bad, dayKey is the one
    // reported.
    std::optional<DecodingError> failure;
    auto text = [&](std::string_view key, std::string& into) {
        if (failure) return;
        auto v = JsonFields::string(json, key, path);
        if (v) into = std::move(*v);
        else failure = v.error();
    };
    auto integer = [&](std::string_view key, std::int64_t& into) {
        if (failure) return;
        auto v = JsonFields::integer(json, key, path);
        if (v) into = *v;
        else failure = v.error();
    };

    // Fields are read in declaration order, so the first bad one is reported.
    if (auto v = RecordDates::decodeUuid(json, "identifier", path)) r.identifier = *v;
    else return tl::unexpected(v.error());
    if (auto v = RecordDates::decode(json, "createdAt", path, dates)) r.createdAt = *v;
    else return tl::unexpected(v.error());
    text("dayKey", r.dayKey);
    text("timeZoneIdentifier", r.timeZoneIdentifier);
    text("rawTranscript", r.rawTranscript);
    text("cleanedText", r.cleanedText);
    text("insertedText", r.insertedText);
    text("finalText", r.finalText);
    // The reads that follow bypass the helpers and return their own errors. Without this check a
    // bad date could be reported ahead of an earlier bad text.
    if (failure) return tl::unexpected(*failure);
    // A missing key and an explicit null both leave the date at none; a value that is present but
    // unreadable is still an error.
    if (auto it = json.find("finalTextUpdatedAt"); it != json.end() && !it->is_null()) {
        // Takes the value itself rather than object and key, so the path for its errors is spelled
        // out.
        auto v = RecordDates::decodeValue(*it, {"finalTextUpdatedAt"}, dates);
        if (!v) return tl::unexpected(v.error());
        r.finalTextUpdatedAt = *v;
    }
    text("targetBundleIdentifier", r.targetBundleIdentifier);
    text("appCategory", r.appCategory);
    integer("insertedWordCount", r.insertedWordCount);
    // Settles pending failures before the speed, which is read outside the helpers.
    if (failure) return tl::unexpected(*failure);
    if (auto v = number(json, "wordsPerMinute", path)) r.wordsPerMinute = *v;
    else return tl::unexpected(v.error());
    integer("holdDurationMilliseconds", r.holdDurationMilliseconds);
    integer("speechDurationMilliseconds", r.speechDurationMilliseconds);
    integer("transcriptionMilliseconds", r.transcriptionMilliseconds);
    integer("cleanupMilliseconds", r.cleanupMilliseconds);
    integer("insertionMilliseconds", r.insertionMilliseconds);
    text("speechEngineIdentifier", r.speechEngineIdentifier);
    text("speechModelBuild", r.speechModelBuild);
    text("cleanupEngineIdentifier", r.cleanupEngineIdentifier);
    text("cleanupModelBuild", r.cleanupModelBuild);
    text("insertionStrategy", r.insertionStrategy);
    // The same check before the boolean, covering the five durations and five texts above.
    if (failure) return tl::unexpected(*failure);
    if (auto v = JsonFields::boolean(json, "wasRawFallback", path)) r.wasRawFallback = *v;
    else return tl::unexpected(v.error());
    text("rejectionReason", r.rejectionReason);
    integer("wordsCorrectedCount", r.wordsCorrectedCount);
    integer("dictionaryFixCount", r.dictionaryFixCount);
    text("sourceDeviceName", r.sourceDeviceName);
    integer("schemaVersion", r.schemaVersion);
    // Needed for the last five fields: a helper only notes its failure, so without this line a bad
    // one would come back as a record holding a default value.
    if (failure) return tl::unexpected(*failure);
    return r;
}

} // namespace quillotte
