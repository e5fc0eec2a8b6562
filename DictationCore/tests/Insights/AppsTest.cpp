/*
 * Checks the application catalogue, the grouping of sessions by kind of application, and the JSON
 * form of a category. An identifier is looked up in the catalogue to get a category, and
 * appGroupShares counts sessions per resulting group and divides by the total. Identifiers the
 * catalogue does not know end up in the group called other. The `to` helper builds the session
 * lists for the share tests, and a row table drives the Linux lookups.
 */
#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Insights/Apps/AppCategoryCoding.h"
#include "DictationCore/Insights/Apps/AppGroupShare.h"
#include "InsightsFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <atomic>

namespace quillotte {
namespace {

// Expands each pair into `count` equal sessions, so {"com.apple.mail", 9} gives nine. Day and word
// count are the same throughout, which leaves the application as the one difference between
// sessions.
std::vector<SessionSummary> to(const std::vector<std::pair<std::string, int>>& apps) {
    std::vector<SessionSummary> s;
    for (const auto& [app, count] : apps)
        for (int i = 0; i < count; ++i) s.push_back(testing::dictation(DayKey{2025, 3, 5}, 10, {}, app));
    return s;
}

TEST(AppCatalog, TheTable) {
    ASSERT_EQ(AppCatalog::entries().size(), 34u);
    EXPECT_EQ(AppCatalog::entries().front().bundleIdentifier, "com.anthropic.claudefordesktop");
    EXPECT_EQ(AppCatalog::entries().back().displayName, "Word");
    EXPECT_EQ(AppCatalog::unverifiedEntries().size(), 12u);
    // A set drops repeats, so its size equals the sum of the three table sizes only if no
    // identifier occurs twice, within a table or across them.
    std::set<std::string> ids;
    for (const auto& e : AppCatalog::entries()) ids.insert(e.bundleIdentifier);
    for (const auto& e : AppCatalog::linuxEntries()) ids.insert(e.bundleIdentifier);
    for (const auto& a : AppCatalog::linuxAliases()) ids.insert(std::string(a.linuxIdentifier));
    EXPECT_EQ(ids.size(), AppCatalog::entries().size() + AppCatalog::linuxEntries().size() + AppCatalog::linuxAliases().size())
        << "an identifier is listed twice";
    // An alias holds no category of its own here; it must lead to an identifier that entry() can
    // find.
    for (const auto& a : AppCatalog::linuxAliases()) EXPECT_TRUE(AppCatalog::entry(a.bundleIdentifier)) << a.bundleIdentifier;
}

TEST(AppCatalog, EntryEqualityAndHashCoverAllFourFields) {
    using Confidence = AppCatalog::Confidence;
    // The name is written once with a single accented character and once with a letter plus a
    // combining accent. The two must be equal, and then their hashes must agree too, or a hash
    // container would treat them as separate keys.
    const AppCatalog::Entry a{"x", "Caf\u00e9", AppCategory::prose, Confidence::verified};
    const AppCatalog::Entry decomposed{"x", "Cafe\u0301", AppCategory::prose, Confidence::verified};
    EXPECT_EQ(a, decomposed);
    EXPECT_EQ(std::hash<AppCatalog::Entry>{}(a), std::hash<AppCatalog::Entry>{}(decomposed));
    // Hashes of unequal values may collide in general. This pins that the category feeds the hash
    // for these particular values.
    EXPECT_NE(std::hash<AppCatalog::Entry>{}(a),
              std::hash<AppCatalog::Entry>{}({"x", "Caf\u00e9", AppCategory::email, Confidence::verified}));
    EXPECT_NE(a, (AppCatalog::Entry{"x", "Caf\u00e9", AppCategory::prose, Confidence::unverified}));
}

TEST(AppCatalog, ExactLookups) {
    EXPECT_EQ(AppCatalog::category("com.apple.mail"), AppCategory::email);
    // category() answers prose for an identifier it does not know, while knownCategory() and
    // entry() answer nullopt. Code that must tell "unknown" from "a prose application" therefore
    // needs one of the latter two.
    EXPECT_EQ(AppCatalog::category("com.apple.Mail"), AppCategory::prose);
    EXPECT_EQ(AppCatalog::knownCategory("com.apple.Mail"), std::nullopt);
    EXPECT_EQ(AppCatalog::entry("com.apple.Mail"), std::nullopt);
    EXPECT_EQ(AppCatalog::entry(" com.apple.mail"), std::nullopt);
    EXPECT_EQ(AppCatalog::category(""), AppCategory::prose);
    EXPECT_EQ(AppCatalog::displayName(""), std::nullopt);
    EXPECT_EQ(AppCatalog::displayName("com.openai.chat"), "ChatGPT");
    EXPECT_EQ(AppCatalog::displayName("com.openai.codex"), "ChatGPT");
    EXPECT_EQ(AppCatalog::category("com.openai.chat"), AppCategory::aiPrompt);
    const auto unverified = AppCatalog::unverifiedEntries();
    // Two identifiers share this display name, and exactly one of them is among the unverified
    // entries. Display names are thus not unique keys.
    EXPECT_EQ(std::count_if(unverified.begin(), unverified.end(), [](const auto& e) { return e.displayName == "ChatGPT"; }), 1);
}

// One expected lookup: the identifier and the category and name it must give. Several rows differ
// in the identifier alone, because one application can appear under more than one Linux id.
struct LinuxRow {
    const char* id;
    AppCategory category;
    const char* name;
};

// clang-format off
const LinuxRow kLinuxRows[] = {
    {"com.slack.Slack",         AppCategory::workChat,        "Slack"},
    {"slack",                   AppCategory::workChat,        "Slack"},
    {"com.discordapp.Discord",  AppCategory::personalChat,    "Discord"},
    {"discord",                 AppCategory::personalChat,    "Discord"},
    {"code",                    AppCategory::codeAndTerminal, "Visual Studio Code"},
    {"com.visualstudio.code",   AppCategory::codeAndTerminal, "Visual Studio Code"},
    {"org.telegram.desktop",    AppCategory::personalChat,    "Telegram"},
    {"md.obsidian.Obsidian",    AppCategory::prose,           "Obsidian"},
    {"org.gnome.Terminal",      AppCategory::codeAndTerminal, "Terminal"},
    {"org.kde.konsole",         AppCategory::codeAndTerminal, "Konsole"},
    {"xterm",                   AppCategory::codeAndTerminal, "XTerm"},
    {"org.mozilla.Thunderbird", AppCategory::email,           "Thunderbird"},
    {"thunderbird",             AppCategory::email,           "Thunderbird"},
};
// clang-format on

TEST(AppCatalog, LinuxIdsOfTheSameApplications) {
    for (const auto& row : kLinuxRows) {
        // Adds the identifier to a failure message, since the assertions below are shared by all
        // rows.
        SCOPED_TRACE(row.id);
        EXPECT_EQ(AppCatalog::knownCategory(row.id), row.category);
        EXPECT_EQ(AppCatalog::displayName(row.id), row.name);
    }
    // Lower-cased WM_CLASS ids are exact too.
    EXPECT_EQ(AppCatalog::knownCategory("Slack"), std::nullopt);
    // A browser could hold any kind of text, so it stays unknown.
    EXPECT_EQ(AppCatalog::knownCategory("firefox"), std::nullopt);
}

// Eight threads look up the same entry at once, and each must find it. The counter is atomic
// because the threads add to it together.
TEST(AppCatalog, IndexIsBuiltOnceUnderConcurrentFirstUse) {
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] { found += AppCatalog::entry("md.obsidian").has_value() ? 1 : 0; });
    // Joining first makes the total final and keeps the captured reference to `found` valid while
    // the threads run.
    for (auto& t : threads) t.join();
    EXPECT_EQ(found.load(), 8);
}

TEST(AppGroupShares, OrderAndShares) {
    EXPECT_TRUE(Statistics::appGroupShares({}).empty());
    const auto outside = Statistics::appGroupShares(to({{"org.example.unknown", 4}}));
    EXPECT_EQ(outside, (std::vector<AppGroupShare>{{AppGroup::other(), 4, 1.0}}));

    // The AI prompt group comes first although it has 1 session of 10 and email has 9, so the
    // order is not purely by count.
    const auto ai = Statistics::appGroupShares(to({{"com.apple.mail", 9}, {"com.anthropic.claudefordesktop", 1}}));
    EXPECT_EQ(ai, (std::vector<AppGroupShare>{{AppGroup::category(AppCategory::aiPrompt), 1, 0.1},
                                              {AppGroup::category(AppCategory::email), 9, 0.9}}));

    // Three groups with 3 sessions each: the order cannot come from the counts, so this pins the
    // tie-break between them.
    const auto chats = Statistics::appGroupShares(
        to({{"com.tinyspeck.slackmacgap", 3}, {"com.apple.MobileSMS", 3}, {"com.apple.Notes", 3}}));
    ASSERT_EQ(chats.size(), 3u);
    EXPECT_EQ(chats[0].group, AppGroup::category(AppCategory::personalChat));
    EXPECT_EQ(chats[1].group, AppGroup::category(AppCategory::prose));
    EXPECT_EQ(chats[2].group, AppGroup::category(AppCategory::workChat));
    // Exact comparison of doubles works here because 3/9 and 1/3 are the same fraction and round
    // to the same value.
    EXPECT_EQ(chats[0].share, 1.0 / 3);

    // The catalogue's kind of the application counts: an application
    // outside the catalogue is other, not prose.
    std::vector<SessionSummary> recorded = to({{"org.xfce.mousepad", 2}, {"com.apple.mail", 1}});
    // Here the larger group leads: other with 2 of 3 sessions stands before email with 1, despite
    // having the higher sort rank.
    EXPECT_EQ(Statistics::appGroupShares(recorded),
              (std::vector<AppGroupShare>{{AppGroup::other(), 2, 2.0 / 3},
                                          {AppGroup::category(AppCategory::email), 1, 1.0 / 3}}));

    // Other gathers 2 + 1 = 3 sessions, because the capitalised Mail identifier is not the
    // catalogue's. That ties with the 3 for email, 0.5 each, and other comes last in a tie.
    const auto tie = Statistics::appGroupShares(to({{"", 2}, {"com.apple.Mail", 1}, {"com.apple.mail", 3}}));
    EXPECT_EQ(tie, (std::vector<AppGroupShare>{{AppGroup::category(AppCategory::email), 3, 0.5}, {AppGroup::other(), 3, 0.5}}));
}

TEST(AppGroup, TitlesAndRanks) {
    EXPECT_EQ(AppGroup::other().title(), "Other");
    // Other ranks just behind workChat's 5, which fits its place at the end of a tie.
    EXPECT_EQ(AppGroup::other().sortRank(), 6);
    EXPECT_EQ(AppGroup::category(AppCategory::prose).title(), "Documents");
    EXPECT_EQ(AppGroup::category(AppCategory::codeAndTerminal).sortRank(), 1);
    EXPECT_EQ(AppGroup::category(AppCategory::workChat).sortRank(), 5);
    EXPECT_NE(AppGroup::other(), AppGroup::category(AppCategory::prose));
}

TEST(AppCategoryCoding, StringOfTheRawValue) {
    EXPECT_EQ(encodeAppCategory(AppCategory::codeAndTerminal), nlohmann::ordered_json("codeAndTerminal"));
    EXPECT_EQ(decodeAppCategory(nlohmann::ordered_json("prose")), AppCategory::prose);
    // Text that names no category is corrupted data, whereas a value that is not a string at all
    // is a type mismatch.
    const auto capital = decodeAppCategory(nlohmann::ordered_json("Prose"));
    ASSERT_FALSE(capital);
    EXPECT_EQ(capital.error().kind, DecodingError::Kind::dataCorrupted);
    // The second argument is the path of the value being decoded, and the error hands it back so
    // that a caller can locate the bad field.
    const auto number = decodeAppCategory(nlohmann::ordered_json(3), {"kind"});
    ASSERT_FALSE(number);
    EXPECT_EQ(number.error().kind, DecodingError::Kind::typeMismatch);
    EXPECT_EQ(number.error().codingPath, std::vector<std::string>{"kind"});
    const auto null = decodeAppCategory(nlohmann::ordered_json(nullptr), {"kind"});
    ASSERT_FALSE(null);
    EXPECT_EQ(null.error().kind, DecodingError::Kind::typeMismatch);
}

} // namespace
} // namespace quillotte
