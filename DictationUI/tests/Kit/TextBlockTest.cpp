// A wrapping text given the width it asks for stays on one line, and one
// point less breaks it: names with accents and spaces included.
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/PersonalizationTypography.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using PersonalizationTypography::Role;

TEST(TextBlockWidth, AWrappingTextFitsOnOneLineAtTheWidthItAsksFor) {
    testing::ensureApplication();
    const ViewEnvironment environment;
    const std::vector<TextStyle> styles{PersonalizationTypography::style(Role::readingEmphasis, environment),
                                        PersonalizationTypography::style(Role::reading, environment),
                                        PersonalizationTypography::style(Role::span, environment)};
    const char* names[] = {"Zoë Çelik",         "Zoe Celik",      "José María Núñez",
                           "Łukasz Żółkiewski", "Nguyễn Thị Ánh", "Søren Ærø Kierkegård",
                           "Björn Öhrström"};
    for (const TextStyle& style : styles)
        for (const char* name : names) {
            SCOPED_TRACE(name);
            TextBlock block(QString::fromUtf8(name), style);
            const int fitting = block.sizeHint().width();
            const TextBlock::Layout atFitting = block.layoutFor(fitting);
            EXPECT_EQ(atFitting.lines.size(), 1u);
            EXPECT_FALSE(atFitting.truncated);
            EXPECT_EQ(block.heightForWidth(fitting), block.sizeHint().height());
            EXPECT_EQ(block.sizeHint().height(), static_cast<int>(std::ceil(atFitting.lineHeight)));
            // The width asked for is the least that holds the line.
            EXPECT_EQ(block.layoutFor(fitting - 1).lines.size(), 2u);
        }
}

} // namespace
} // namespace quillotte
