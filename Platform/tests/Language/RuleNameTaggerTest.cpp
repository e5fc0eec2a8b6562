/*
 * Runs RuleNameTagger over a table of short texts and checks the tag of the first word, or that it
 * gets none. Most rows span the whole text; the last checks move the range inside one sentence to
 * pin down how its bounds count.
 */
#include "Platform/Language/RuleNameTagger.h"

#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

std::optional<NameTag> tagOf(std::string_view text) {
    return RuleNameTagger{}.firstWordTag(text, ByteRange{0, text.size()});
}

// A capital at a sentence start proves nothing alone: "Paris. Paris again" gets no tag, while a
// Paris later inside a sentence makes the first one a name.
TEST(RuleNameTagger, TagsOnlyWhatTheTextShowsIsAName) {
    const struct {
        const char* text;
        std::optional<NameTag> tag;
    } rows[] = {
        {"Anna Smith called", NameTag::personalName},
        {"Dr Jones is in", NameTag::personalName},
        {"Acme Inc shipped it", NameTag::organizationName},
        {"Hudson River floods", NameTag::placeName},
        {"Paris is lovely, we love Paris", NameTag::personalName},
        {"Bought milk.", std::nullopt},
        {"Then I left", std::nullopt},
        {"Good. Then we left", std::nullopt},
        {"Paris. Paris again", std::nullopt},
        {"paris is lovely", std::nullopt},
        {"And Mr john went home.", std::nullopt},
        {"But Anna Smith called", std::nullopt},
        {"The Hudson River floods", std::nullopt},
        {"  \u201CAnna Smith\u201D", NameTag::personalName},
        {"", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(tagOf(row.text), row.tag) << row.text;

    const std::string text = "we met Anna Smith";
    // Byte 7 is the A of Anna and the second number is an end, not a length. An end of 99 lies
    // past the 17 bytes and gives no tag.
    EXPECT_EQ(RuleNameTagger{}.firstWordTag(text, ByteRange{7, text.size()}), NameTag::personalName);
    EXPECT_EQ(RuleNameTagger{}.firstWordTag(text, ByteRange{0, 6}), std::nullopt);
    EXPECT_EQ(RuleNameTagger{}.firstWordTag(text, ByteRange{7, 99}), std::nullopt);
}

} // namespace
} // namespace quillotte::platform
