#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Model/StoreSalvage.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/LocalAudioClip.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/HistoryFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace quillotte {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::size_t pageSize = 4096;

// The local store as a day of dictating leaves it: the day's one roll-up
// (made from the three dictations of the other store), and beside it, in
// half of the cases, one audio clip.
struct Local {
    std::filesystem::path file;
    std::uint32_t rollupRoot = 0;
    std::uint32_t clipRoot = 0;
    std::int64_t pages = 0;
};

using Spoil = std::function<void(const Local&)>;

void changeFile(const std::filesystem::path& path, const std::function<void(std::string&)>& change) {
    std::string bytes = testing::readFile(path);
    change(bytes);
    testing::writeFile(path, bytes);
}

// clang-format off
struct Damage {
    const char* name;
    Spoil spoil;
    // The clip table's own pages and its index's do not read: nothing says
    // whether it held clips, so its loss cannot be ruled out.
    bool clipsUnknown;
};

void zeroPage(std::string& b, std::uint32_t page) { std::fill_n(b.begin() + (page - 1) * pageSize, pageSize, '\0'); }

const Damage damages[] = {
    // The file's tail lost: the roll-up's table and its index.
    {"cutShort",              [](const Local& l) { std::filesystem::resize_file(l.file, (l.rollupRoot - 1) * pageSize); }, false},
    {"rollupTablePageZeroed", [](const Local& l) { changeFile(l.file, [&](std::string& b) { zeroPage(b, l.rollupRoot); }); }, false},
    // Random bytes from the file's start through the roll-up's table.
    {"firstPagesOverwritten", [](const Local& l) { changeFile(l.file, [&](std::string& b) {
                                  std::mt19937 random(89);
                                  for (std::size_t i = 0; i < l.rollupRoot * pageSize && i < b.size(); ++i) b[i] = static_cast<char>(random()); }); },
                              true},
    // Both tables' pages zeroed, their indexes whole: a clip is counted as lost.
    {"bothTablePagesZeroed",  [](const Local& l) { changeFile(l.file, [&](std::string& b) {
                                  zeroPage(b, l.clipRoot); zeroPage(b, l.rollupRoot); }); },
                              false},
};
// clang-format on

struct Case {
    Damage damage;
    bool withClip;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Damage& damage : damages)
        for (bool clip : {false, true}) all.push_back({damage, clip});
    return all;
}

class LocalStoreDamage : public testing::HistoryTest, public ::testing::WithParamInterface<Case> {
protected:
    testing::TemporaryFolder folder;
    const Date day = testing::at("2024-03-09T18:00:00Z");

    Local makeLocal(bool withClip) {
        {
            auto opened = testing::openStore(folder.path());
            auto history = makeStore(opened);
            for (int i = 0; i < 3; ++i)
                testing::valueOf(run(history->recordDictation(
                    testing::draftOf("meet me at noon " + std::to_string(i), testing::at("2024-03-09T12:00:00Z")))));
            EXPECT_EQ(testing::valueOf(run(history->rebuildDailyRollups("Mac", day))), 1);
            if (withClip) {
                auto context = testing::contextOf(opened);
                context->insert(std::make_shared<LocalAudioClip>(Uuid::random(), day));
                EXPECT_TRUE(context->save().has_value());
            }
        }
        Local local{folder.path() / "Store" / "Local.sqlite"};
        auto db = SqliteDatabase::open(local.file.string(), SqliteDatabase::Mode::readOnly);
        local.rollupRoot = static_cast<std::uint32_t>(
            *db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'DailyRollup'"));
        local.clipRoot = static_cast<std::uint32_t>(
            *db->queryInteger("SELECT rootpage FROM sqlite_schema WHERE name = 'LocalAudioClip'"));
        local.pages = *db->queryInteger("PRAGMA page_count");
        EXPECT_FALSE(std::filesystem::exists(local.file.string() + "-wal") &&
                     std::filesystem::file_size(local.file.string() + "-wal") > 0);
        return local;
    }
};

// The roll-up is made again from the dictations, so its loss is no loss: the
// user reads that the file was set aside and its figures made again, and
// after the rebuild the new store holds the day's row. A clip that did not
// read is gone for good, and told.
TEST_P(LocalStoreDamage, TheRollupIsMadeAgainAndOnlyALostClipIsToldAsLost) {
    const Case& c = GetParam();
    const Local local = makeLocal(c.withClip);
    ASSERT_GT(local.pages, 3);
    c.damage.spoil(local);

    auto opened = testing::openStore(folder.path());
    ASSERT_TRUE(opened);
    std::optional<StoreRecovery> recovery;
    if (!opened->recoveries().empty()) recovery = opened->recoveries().front();
    if (!recovery) {
        // Damage that opening does not meet: repaired as the application
        // does when its check at start finds it.
        const ModelConfiguration configuration = opened->configurations().back();
        const Uuid identifier = opened->stores().back().identifier;
        opened.reset();
        auto repaired = StoreSalvage::repairIfDamaged(local.file, configuration, 1, identifier);
        ASSERT_TRUE(repaired.has_value()) << repaired.error().message;
        ASSERT_TRUE(*repaired);
        recovery = **repaired;
        opened = testing::openStore(folder.path());
    }
    EXPECT_EQ(recovery->configurationName, "Local");
    const std::string told = recovery->message();
    std::string logged;
    for (const std::string& line : log->messages("Store"))
        if (line.find("was damaged; carried") != std::string::npos) logged = line;

    auto history = makeStore(opened);
    EXPECT_EQ(testing::valueOf(run(history->rebuildDailyRollups("Mac", day))), 1);
    const auto rollups = testing::valueOf(run(history->dailyRollups()));
    ASSERT_EQ(rollups.size(), 1u);
    EXPECT_EQ(rollups.front().dayKey, "2024-03-09");
    EXPECT_EQ(rollups.front().dictationCount, 3);
    const std::int64_t clips = *testing::contextOf(opened)->fetchCount<LocalAudioClip>();

    EXPECT_THAT(told, HasSubstr("It set the file aside as Local.sqlite.unreadable-"));
    EXPECT_THAT(told, HasSubstr("again from the history"));
    if (!c.damage.clipsUnknown && (!c.withClip || clips == 1)) {
        EXPECT_THAT(told, HasSubstr("nothing was lost"));
        EXPECT_THAT(told, Not(HasSubstr("could not be read")));
    } else {
        EXPECT_THAT(told, ::testing::AnyOf(HasSubstr("could not be read"), HasSubstr("none of its records")));
        EXPECT_THAT(told, Not(HasSubstr("nothing was lost")));
    }
    EXPECT_THAT(logged, HasSubstr("made again from the other data"));
}

INSTANTIATE_TEST_SUITE_P(History, LocalStoreDamage, ::testing::ValuesIn(cases()), [](const auto& info) {
    return std::string(info.param.damage.name) + (info.param.withClip ? "WithAClip" : "Alone");
});

// Where the roll-ups cannot be made again, their rows are lost and told so.
TEST(LocalStoreDamageText, RowsThatCannotBeMadeAgainAreToldAsLost) {
    StoreRecovery recovery{"Local", "/d/Store/Local.sqlite", "/d/Store/Local.sqlite.unreadable-x",
                           StoreRecovery::Reason::damaged, StoreRecovery::Carried{0, 0, false, 1, false}};
    EXPECT_THAT(recovery.message(), HasSubstr("made its figures again from the history; nothing was lost."));
    recovery.carried = recovery.carried->remadeLost();
    EXPECT_EQ(recovery.message(), "Quillotte found its data damaged. It set the file aside as "
                                  "Local.sqlite.unreadable-x and started a new one; its 1 record could not be read.");
}

} // namespace
} // namespace quillotte
