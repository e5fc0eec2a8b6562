#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/tests/support/StoreFixtures.h"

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
    auto removed = context->removeAll<Dictation>(Dictation::createdAt < Date{2});
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(*removed, 2);
    ASSERT_TRUE(context->save().has_value());
    EXPECT_EQ(*testing::contextOf(container)->fetchCount<Dictation>(), 1);
}

} // namespace
} // namespace quillotte
