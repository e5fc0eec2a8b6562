/*
 * Checks the identity of a rule subject, which is either the normal rules or one app category. It
 * is pinned in three forms: a plain string key, a place in the fixed list, and a JSON object with
 * one key naming the case. The failure table then fixes which error kind and path a malformed
 * object yields. Since keys and JSON are read back into subjects, changing a spelling breaks data
 * already written.
 */
#include "DictationCore/Rules/CleanupRuleSubject.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quillotte {
namespace {

using json = nlohmann::ordered_json;

TEST(CleanupRuleSubject, KeysRoundTripAndUnknownKeysGiveNone) {
    // Going over the full list covers the normal rules and the six categories alike.
    for (const auto& subject : CleanupRuleSubject::all()) EXPECT_EQ(CleanupRuleSubject::fromKey(subject.key()), subject);
    EXPECT_EQ(CleanupRuleSubject::normalRules().key(), "normalRules");
    EXPECT_EQ(CleanupRuleSubject::category(AppCategory::codeAndTerminal).key(), "codeAndTerminal");
    EXPECT_EQ(CleanupRuleSubject::fromKey("NormalRules"), std::nullopt);
    // This is the prefix used in rule keys such as "normal.removeFillers", not a subject key.
    EXPECT_EQ(CleanupRuleSubject::fromKey("normal"), std::nullopt);
    EXPECT_EQ(CleanupRuleSubject::fromKey("Email"), std::nullopt);
}

TEST(CleanupRuleSubject, ListsNormalRulesFirstThenKindsByRank) {
    const auto& all = CleanupRuleSubject::all();
    // Written out by hand because the order is neither alphabetical nor derived here: prose, for
    // one, precedes email.
    const std::vector<CleanupRuleSubject> expected{
        CleanupRuleSubject::normalRules(),
        CleanupRuleSubject::category(AppCategory::aiPrompt),
        CleanupRuleSubject::category(AppCategory::codeAndTerminal),
        CleanupRuleSubject::category(AppCategory::personalChat),
        CleanupRuleSubject::category(AppCategory::prose),
        CleanupRuleSubject::category(AppCategory::email),
        CleanupRuleSubject::category(AppCategory::workChat),
    };
    EXPECT_EQ(all, expected);
    // Building the list afresh must give the same order as the one handed out by all().
    EXPECT_EQ(CleanupRuleSubject::makeAll(), expected);
    EXPECT_EQ(all[1].categoryTitle(), "AI prompts");
    EXPECT_EQ(all[2].categoryTitle(), "Code and terminal");
    EXPECT_EQ(CleanupRuleSubject::normalRules().categoryTitle(), std::nullopt);

    // Exercises the hash together with equality; a smaller set would mean that two subjects
    // compare equal.
    const std::unordered_set<CleanupRuleSubject> set(all.begin(), all.end());
    EXPECT_EQ(set.size(), 7u);
}

TEST(CleanupRuleSubject, EncodesAsOneKeyedCase) {
    // The case without a payload still gets an empty object as its value, and a category sits
    // under "_0".
    EXPECT_EQ(CleanupRuleSubject::normalRules().encoded().dump(), R"({"normalRules":{}})");
    EXPECT_EQ(CleanupRuleSubject::category(AppCategory::email).encoded().dump(), R"({"category":{"_0":"email"}})");
    // Goes through text rather than the JSON value, as stored data would.
    for (const auto& subject : CleanupRuleSubject::all())
        EXPECT_EQ(CleanupRuleSubject::decode(json::parse(subject.encoded().dump())), subject);
}

TEST(CleanupRuleSubject, DecodingFailures) {
    struct Row {
        const char* text;
        DecodingError::Kind kind;
        // The keys entered before the failure, outermost first. An unknown or surplus key fails at
        // the top, so its path is empty; a bad category name fails at "_0".
        std::vector<std::string> path;
        // Null where the wording is left open.
        const char* description;
    };
    using K = DecodingError::Kind;
    // clang-format off
    const Row rows[] = {
        {R"({})",                                       K::typeMismatch,  {},                 "Invalid number of keys found, expected one."},
        {R"({"normalRules":{},"category":{"_0":"x"}})", K::typeMismatch,  {},                 "Invalid number of keys found, expected one."},
        {R"({"normalRules":[]})",                       K::typeMismatch,  {"normalRules"},    nullptr},
        {R"({"category":{}})",                          K::keyNotFound,   {"category"},       nullptr},
        {R"({"category":{"_0":3}})",                    K::typeMismatch,  {"category", "_0"}, nullptr},
        {R"({"category":{"_0":"Prose"}})",              K::dataCorrupted, {"category", "_0"}, nullptr},
        {R"({"kind":{}})",                              K::keyNotFound,   {},                 nullptr},
        {R"("normalRules")",                            K::typeMismatch,  {},                 nullptr},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const auto decoded = CleanupRuleSubject::decode(json::parse(row.text));
        // Must stop here, as reading the error of a successful result is not valid.
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error().kind, row.kind);
        EXPECT_EQ(decoded.error().codingPath, row.path);
        // Comparing a string with a null pointer would be undefined, so such rows are skipped.
        if (row.description) {
            EXPECT_EQ(decoded.error().description, row.description);
        }
    }
    EXPECT_EQ(CleanupRuleSubject::decode(json::parse(R"({"category":{"_0":"prose"}})")),
              CleanupRuleSubject::category(AppCategory::prose));
    // Content inside the normal rules' object is ignored, but it must be an object: an array is
    // refused above.
    EXPECT_EQ(CleanupRuleSubject::decode(json::parse(R"({"normalRules":{"ignored":1}})")),
              CleanupRuleSubject::normalRules());
    // The path starts where the caller's container is.
    const auto nested = CleanupRuleSubject::decode(json::parse("{}"), {"rules", "0", "subject"});
    // A failure at the top adds nothing, so the caller's path comes back unchanged.
    EXPECT_EQ(nested.error().codingPath, (std::vector<std::string>{"rules", "0", "subject"}));
}

} // namespace
} // namespace quillotte
