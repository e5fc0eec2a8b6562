/*
 * Spoils a real store on disk and checks both answers to it: StoreSalvage::repairIfDamaged, which
 * moves the file aside and builds a new store from the rows that read, and the container, which
 * reports the damage and refuses saves. storeWithDictations writes a store and closes it, then
 * overwritePages puts noise into it. The container under test is opened only afterwards, and it
 * meets the damage at the first fetch, not on opening.
 */
#include "DictationData/Model/StoreSalvage.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "TestSupport/Matchers/ExpectedMatchers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace quillotte {
namespace {

using ::testing::HasSubstr;
using testing::HasValue;

// Enough rows that the overwritten pages lie well inside the file: 4801 texts of over 300 bytes
// fill more than 350 pages of 4096 bytes, and the noise goes up to page 240.
constexpr int storedRows = 4801;

std::filesystem::path storeWithDictations(const std::filesystem::path& folder) {
    auto container = testing::openStore(folder);
    auto context = testing::contextOf(container);
    for (int i = 0; i < storedRows; ++i) {
        auto d = std::make_shared<Dictation>(Uuid::random(), Date{double(i)}, "2025-03-05", "UTC");
        d->set(Dictation::insertedText, "dictation " + std::to_string(i) + " " + std::string(300, 'w'));
        context->insert(d);
    }
    EXPECT_THAT(context->save(), HasValue());
    return *container->storeFile("Synced"); // closed with the container: all in the main file
}

// Pages overwritten with noise, inside the file, its first page left whole.
void overwritePages(const std::filesystem::path& file, int first, int count) {
    // first counts pages from 0, so (200, 40) overwrites bytes 819200 to 983039. The fixed seed
    // gives the same noise in every run.
    std::string bytes = testing::readFile(file);
    std::mt19937 noise(34);
    for (std::size_t i = std::size_t(first) * 4096; i < std::size_t(first + count) * 4096 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(noise());
    testing::writeFile(file, bytes);
}

TEST(StoreSalvage, ADamagedStoreIsSetAsideAndEveryRowThatReadsIsCarriedOver) {
    testing::TemporaryFolder folder;
    const auto file = storeWithDictations(folder.path());
    overwritePages(file, 200, 40);
    const std::string damaged = testing::readFile(file);

    // It opens as if whole: the damage is met only by what reads it.
    auto container = testing::openStore(folder.path());
    ASSERT_TRUE(container->recoveries().empty());
    auto context = testing::contextOf(container);
    EXPECT_FALSE(context->fetch<Dictation>().has_value());
    const Uuid identifier = container->stores().front().identifier;
    const ModelConfiguration configuration = container->configurations().front();
    // The identifier and configuration are copied out before this, because the context and then
    // the container must be gone, and the file closed, before the repair moves it.
    context.reset();
    container.reset();

    auto repaired = StoreSalvage::repairIfDamaged(file, configuration, 1, identifier);
    ASSERT_THAT(repaired, HasValue());
    ASSERT_TRUE(repaired->has_value());
    const StoreRecovery& recovery = **repaired;
    EXPECT_EQ(recovery.reason, StoreRecovery::Reason::damaged);
    EXPECT_EQ(testing::readFile(recovery.movedTo), damaged); // set aside as it was
    ASSERT_TRUE(recovery.carried);
    // At least one row must be lost, but fewer than 400, which allows ten rows for each of the 40
    // spoiled pages.
    EXPECT_GT(recovery.carried->rows, storedRows - 400);
    EXPECT_LT(recovery.carried->rows, storedRows);
    EXPECT_GT(recovery.carried->unreadable, 0);
    EXPECT_THAT(recovery.message(), HasSubstr(std::to_string(recovery.carried->rows) + " records that still read"));
    EXPECT_THAT(recovery.message(), HasSubstr(recovery.movedTo.filename().string()));

    // The new store is whole, keeps the identifier, holds the rows and takes new ones.
    EXPECT_FALSE(StoreSalvage::isDamaged(file));
    auto reopened = testing::openStore(folder.path());
    EXPECT_TRUE(reopened->recoveries().empty());
    EXPECT_EQ(reopened->stores().front().identifier, identifier);
    auto fresh = testing::contextOf(reopened);
    auto rows = fresh->fetch<Dictation>();
    ASSERT_THAT(rows, HasValue());
    EXPECT_EQ(static_cast<std::int64_t>(rows->size()), recovery.carried->rows);
    // The row inserted last, i = storedRows - 1 = 4800, lies beyond the noise and must still come
    // last after the repair.
    EXPECT_EQ(rows->back()->get(Dictation::insertedText), "dictation 4800 " + std::string(300, 'w'));
    fresh->insert(std::make_shared<Dictation>(Uuid::random(), Date{1}, "", "UTC"));
    EXPECT_THAT(fresh->save(), HasValue());
}

TEST(StoreSalvage, AWholeStoreIsLeftAlone) {
    testing::TemporaryFolder folder;
    const auto file = storeWithDictations(folder.path());
    const std::string before = testing::readFile(file);
    auto container = testing::openStore(folder.path());
    // Success with an empty optional means there was nothing to repair. The bytes are compared
    // only after the container is closed, so that what closing writes is covered too.
    auto repaired = StoreSalvage::repairIfDamaged(file, container->configurations().front(), 1,
                                                  container->stores().front().identifier);
    ASSERT_THAT(repaired, HasValue());
    EXPECT_FALSE(repaired->has_value());
    container.reset();
    EXPECT_EQ(testing::readFile(file), before);
}

// While damaged, the container refuses saves and says so once.
TEST(StoreSalvage, TheFirstDamagedReadIsToldOnceAndStopsEveryWrite) {
    testing::TemporaryFolder folder;
    const auto file = storeWithDictations(folder.path());
    overwritePages(file, 200, 40);
    auto container = testing::openStore(folder.path());
    int told = 0;
    container->setDamageHandler([&](const ModelError& error) {
        ++told;
        EXPECT_THAT(error.message, HasSubstr("malformed"));
    });
    auto context = testing::contextOf(container);
    EXPECT_FALSE(context->fetch<Dictation>().has_value());
    EXPECT_FALSE(context->fetch<Dictation>().has_value());
    // Both fetches fail, yet the handler runs once: the container remembers that it is damaged.
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(container->isDamaged());
    // The new row has nothing wrong with it; its save is refused for the state of the container
    // alone.
    context->insert(std::make_shared<Dictation>(Uuid::random(), Date{1}, "", "UTC"));
    auto refused = context->save();
    ASSERT_FALSE(refused);
    EXPECT_THAT(refused.error().message, HasSubstr("damaged"));
}

} // namespace
} // namespace quillotte
