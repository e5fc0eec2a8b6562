/*
 * Checks two outcomes of a context save against in-memory stores: a bulk delete that loaded no
 * rows still has to be committed, and a store that may not be saved to has to refuse an insert.
 * Both go through the container, a context and then save, and read the result back from the store
 * or the context.
 */
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/tests/support/StoreFixtures.h"

#include "DictationData/Store/DictationStore.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Rows deleted in the store without being read in leave nothing touched in
// the context; the save must still commit them, not drop them as "nothing
// to do".
TEST(ModelContextRemoveAll, RowsNeverReadInStayDeletedAfterTheSave) {
    auto container = testing::openMemoryStore();
    {
        auto writer = testing::contextOf(container);
        for (int i = 0; i < 3; ++i) writer->insert(std::make_shared<Dictation>(Uuid::random(), Date{double(i)}, "", "UTC"));
        ASSERT_TRUE(writer->save().has_value());
    }
    auto context = testing::contextOf(container);
    // The rows are dated 0, 1 and 2, so the strict comparison matches two and leaves the one dated
    // 2.
    auto removed = context->removeAll<Dictation>(Dictation::createdAt < Date{2});
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, 2);
    ASSERT_TRUE(context->save().has_value());
    EXPECT_EQ(*testing::contextOf(container)->fetchCount<Dictation>(), 1);
}

TEST(ModelContextSave, AStoreThatDoesNotAllowSavingRefusesTheSaveAndDropsTheChange) {
    auto configurations = DictationStore::configurations(StoreConfiguration::inMemory(), std::nullopt, std::nullopt);
    // Set before the container is created, since the container is built from this list.
    configurations[0].allowsSave = false;
    auto container = ModelContainer::create(DictationStore::schema(), configurations, ModelContainerOptions{});
    ASSERT_TRUE(container.has_value());
    auto context = testing::contextOf(*container);
    context->insert(std::make_shared<Dictation>(Uuid::random(), Date{1}, "", "UTC"));
    auto saved = context->save();
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().kind, ModelError::Kind::invalidConfiguration);
    EXPECT_EQ(saved.error().message, "The store that holds Dictation does not allow saving");
    // A refused insert does not stay pending, so a later save would not try it again.
    EXPECT_FALSE(context->hasChanges());
}

} // namespace
} // namespace quillotte
