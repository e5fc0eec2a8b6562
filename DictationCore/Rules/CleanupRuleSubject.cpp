/*
 * Converts a rule subject to and from its outside forms: a flat string key, a JSON object with a
 * single member, and a hash value, and builds the ordered list of subjects. key() and fromKey()
 * mirror each other, as do encoded() and decode(). All of these forms use the raw value of the
 * kind, so changing a raw value stops stored keys and stored JSON from being read back. Decoding
 * stops at the first failing check and reports it with the path walked so far.
 */
#include "DictationCore/Rules/CleanupRuleSubject.h"

#include "DictationCore/Support/Hasher.h"

#include <algorithm>

namespace quillotte {

namespace {

// encoded() and NormalRules::name spell this word separately, so a change here must be made there
// too or decode() no longer reads what encoded() writes.
constexpr std::string_view normalRulesKey = "normalRules";

// The order in which the rules pages list the kinds.
constexpr int listRank(AppCategory kind) {
    switch (kind) {
    case AppCategory::aiPrompt: return 0;
    case AppCategory::codeAndTerminal: return 1;
    case AppCategory::personalChat: return 2;
    case AppCategory::prose: return 3;
    case AppCategory::email: return 4;
    case AppCategory::workChat: return 5;
    }
    // A kind without a label above ranks after the listed ones instead of failing.
    return 6;
}

// Gives the JSON library's own word for the value, so a message reads "but found array instead."
std::string typeName(const nlohmann::ordered_json& json) { return json.type_name(); }

} // namespace

std::string CleanupRuleSubject::key() const {
    if (const auto* c = getIf<Category>()) return std::string(rawValue(c->kind));
    return std::string(normalRulesKey);
}

std::optional<std::string_view> CleanupRuleSubject::categoryTitle() const {
    if (const auto* c = getIf<Category>()) return quillotte::title(c->kind);
    return std::nullopt;
}

std::optional<CleanupRuleSubject> CleanupRuleSubject::fromKey(std::string_view key) {
    // Tested before the kinds, so a kind must not use this word as its raw value: it could never
    // be found by key.
    if (key == normalRulesKey) return normalRules();
    if (const auto kind = fromRawValue<AppCategory>(key)) return category(*kind);
    return std::nullopt;
}

std::vector<CleanupRuleSubject> CleanupRuleSubject::makeAll() {
    auto kinds = allCases<AppCategory>();
    // Being stable, the sort leaves kinds of equal rank in their allCases order; that only matters
    // for kinds sharing the fallback rank.
    std::stable_sort(kinds.begin(), kinds.end(), [](AppCategory a, AppCategory b) { return listRank(a) < listRank(b); });
    std::vector<CleanupRuleSubject> subjects{normalRules()};
    for (const auto kind : kinds) subjects.push_back(category(kind));
    return subjects;
}

const std::vector<CleanupRuleSubject>& CleanupRuleSubject::all() {
    // Built on the first call and kept, so callers may hold the returned reference.
    static const std::vector<CleanupRuleSubject> subjects = makeAll();
    return subjects;
}

nlohmann::ordered_json CleanupRuleSubject::encoded() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (const auto* c = getIf<Category>()) {
        // The inner braces are a pair that begins with a string, which the library turns into an
        // object member, not an array.
        json["category"] = nlohmann::ordered_json{{"_0", std::string(rawValue(c->kind))}};
    } else {
        json["normalRules"] = nlohmann::ordered_json::object();
    }
    return json;
}

tl::expected<CleanupRuleSubject, DecodingError> CleanupRuleSubject::decode(const nlohmann::ordered_json& json,
                                                                            std::vector<std::string> codingPath) {
    using Kind = DecodingError::Kind;
    if (!json.is_object())
        return tl::unexpected(DecodingError{Kind::typeMismatch, std::move(codingPath),
                                            "Expected to decode a keyed container but found " + typeName(json) +
                                                " instead."});
    // Rejects the empty object as well as several keys, so begin() below points at a real member.
    if (json.size() != 1)
        return tl::unexpected(
            DecodingError{Kind::typeMismatch, std::move(codingPath), "Invalid number of keys found, expected one."});

    const auto only = json.begin();
    const std::string name = only.key();
    const auto& nested = only.value();
    // Errors about the nested value name this key in their path: {"category": {"_0": 5}} fails
    // with typeMismatch at category, _0.
    codingPath.push_back(name);
    if (name == normalRulesKey) {
        // Only the type is checked here; members inside the object are ignored.
        if (!nested.is_object())
            return tl::unexpected(DecodingError{Kind::typeMismatch, std::move(codingPath),
                                                "Expected to decode a keyed container but found " + typeName(nested) +
                                                    " instead."});
        return normalRules();
    }
    if (name == "category") {
        if (!nested.is_object())
            return tl::unexpected(DecodingError{Kind::typeMismatch, std::move(codingPath),
                                                "Expected to decode a keyed container but found " + typeName(nested) +
                                                    " instead."});
        const auto found = nested.find("_0");
        if (found == nested.end())
            return tl::unexpected(
                DecodingError{Kind::keyNotFound, std::move(codingPath), "No value associated with key \"_0\"."});
        codingPath.emplace_back("_0");
        // Null is told apart from other wrong types so that it is reported as valueNotFound, not
        // typeMismatch.
        if (found->is_null())
            return tl::unexpected(DecodingError{Kind::valueNotFound, std::move(codingPath),
                                                "Expected a string value but found null instead."});
        if (!found->is_string())
            return tl::unexpected(DecodingError{Kind::typeMismatch, std::move(codingPath),
                                                "Expected to decode a string but found " + typeName(*found) +
                                                    " instead."});
        const auto& raw = found->get_ref<const std::string&>();
        // An unknown kind is an error and is not replaced by a default.
        if (const auto kind = fromRawValue<AppCategory>(raw)) return category(*kind);
        return tl::unexpected(DecodingError{Kind::dataCorrupted, std::move(codingPath),
                                            "Cannot initialize AppCategory from invalid String value " + raw});
    }
    // The unknown name is a fault of the outer object, so the path goes back to that object and
    // the message carries the name.
    codingPath.pop_back();
    return tl::unexpected(DecodingError{Kind::keyNotFound, std::move(codingPath),
                                        "No case of CleanupRuleSubject is named \"" + name + "\"."});
}

} // namespace quillotte

// Equal subjects feed the same values in the same order, as unordered containers require of a hash
// paired with operator==.
std::size_t std::hash<quillotte::CleanupRuleSubject>::operator()(const quillotte::CleanupRuleSubject& subject) const noexcept {
    quillotte::Hasher hasher;
    if (const auto* c = subject.getIf<quillotte::CleanupRuleSubject::Category>()) {
        hasher.combine(1);
        hasher.combine(quillotte::rawValue(c->kind));
    } else {
        hasher.combine(0);
    }
    return hasher.finalize();
}
