#pragma once

#include "Platform/Pasteboard/Pasteboard.h"

#include <gtest/gtest.h>

#include <memory>

namespace quillotte::platform {

// What every clipboard backend does, run against the fake and the real one.
// A fixture type provides `static std::unique_ptr<Pasteboard> make()` and
// `static void settle()` (lets the backend's loop run).
template <class Backend>
class PasteboardContract : public ::testing::Test {
protected:
    void SetUp() override { pasteboard = Backend::make(); }
    std::unique_ptr<Pasteboard> pasteboard;
};

TYPED_TEST_SUITE_P(PasteboardContract);

TYPED_TEST_P(PasteboardContract, WrittenTextIsReadBackWithItsFormats) {
    Pasteboard& p = *this->pasteboard;
    PasteboardItem item;
    item.set(std::string(Pasteboard::plainTextType), "Grüße 😀\nzwei");
    item.set("org.nspasteboard.TransientType", "");
    item.set("x-kde-passwordManagerHint", "secret");
    ASSERT_TRUE(p.writeItems({item}));
    TypeParam::settle();
    EXPECT_EQ(p.string(), "Grüße 😀\nzwei");
    const auto items = p.items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].data(Pasteboard::plainTextType), "Grüße 😀\nzwei");
    EXPECT_EQ(items[0].data("x-kde-passwordManagerHint"), "secret");
    EXPECT_EQ(items[0].data("org.nspasteboard.TransientType"), "");
}

TYPED_TEST_P(PasteboardContract, EveryChangeMovesTheCount) {
    Pasteboard& p = *this->pasteboard;
    const auto start = p.changeCount();
    PasteboardItem item;
    item.set(std::string(Pasteboard::plainTextType), "one");
    ASSERT_TRUE(p.writeItems({item}));
    TypeParam::settle();
    const auto afterWrite = p.changeCount();
    EXPECT_NE(afterWrite, start);
    // Reading does not move it.
    (void)p.string();
    (void)p.items();
    TypeParam::settle();
    EXPECT_EQ(p.changeCount(), afterWrite);
    p.clearContents();
    TypeParam::settle();
    EXPECT_NE(p.changeCount(), afterWrite);
    EXPECT_EQ(p.string(), std::nullopt);
    EXPECT_TRUE(p.items().empty());
}

// Only other applications' requests count as fetches: a paste is judged by them.
TYPED_TEST_P(PasteboardContract, OurOwnReadsAreNoFetches) {
    Pasteboard& p = *this->pasteboard;
    PasteboardItem item;
    item.set(std::string(Pasteboard::plainTextType), "mine");
    ASSERT_TRUE(p.writeItems({item}));
    TypeParam::settle();
    EXPECT_EQ(p.string(), "mine");
    EXPECT_EQ(p.items().size(), 1u);
    TypeParam::settle();
    EXPECT_EQ(p.fetchCount(), 0);
    p.clearContents();
    EXPECT_EQ(p.fetchCount(), 0);
}

REGISTER_TYPED_TEST_SUITE_P(PasteboardContract, WrittenTextIsReadBackWithItsFormats, EveryChangeMovesTheCount,
                            OurOwnReadsAreNoFetches);

} // namespace quillotte::platform
