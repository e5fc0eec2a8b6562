// The About window's content, rendered offscreen at the reading scales of
// the text-size setting.
#include "DictationUI/About/AcknowledgementsView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <set>

namespace quillotte {
namespace {

TEST(AcknowledgementsModel, WritesTheVersionLineAndTheSpokenHeader) {
    // clang-format off
    const struct { const char* name; const char* version; const char* build; const char* line; } rows[] = {
        {"both",      "0.1.0", "57", "Version 0.1.0 (build 57)"},
        {"noBuild",   "0.1.0", "",   "Version 0.1.0 (build 0)"},
        {"noVersion", "",      "",   "Version 0 (build 0)"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AcknowledgementsModel::makeVersionLine(row.version, row.build), row.line);
    }
    const auto model = AcknowledgementsModel::make("", "0.1.0", "3");
    EXPECT_EQ(model.windowTitle(), "About Quillotte");
    EXPECT_EQ(model.headerAccessibleName(), "Quillotte, Version 0.1.0 (build 3)");
}

TEST(AcknowledgementsModel, EveryComponentHasANameARoleAndALicenceOnce) {
    std::set<std::string_view> names;
    for (const Acknowledgement& component : Acknowledgements::components) {
        SCOPED_TRACE(std::string(component.name));
        EXPECT_FALSE(component.name.empty());
        EXPECT_FALSE(component.role.empty());
        EXPECT_FALSE(component.licence.empty());
        EXPECT_TRUE(names.insert(component.name).second) << "listed twice";
    }
    for (const char* linked : {"whisper.cpp 1.9.1", "llama.cpp", "PocketSphinx", "SQLite", "libcurl"})
        EXPECT_TRUE(names.count(linked)) << linked;
}

class AcknowledgementsViewRender : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

// Laid out at its size hint, nothing scrolls, no text is cut short, and
// every component's three texts are there in the table's order.
TEST_P(AcknowledgementsViewRender, ShowsEveryComponentUnclippedAtItsSizeHint) {
    AcknowledgementsView view(AcknowledgementsModel::make("Quillotte", "0.1.0", "0"));
    ViewEnvironment environment;
    environment.readingScale = GetParam();
    view.setEnvironment(environment);
    view.resize(view.sizeHint());
    view.show();
    QCoreApplication::processEvents();
    const QImage image = testing::renderOverDesktop(view);
    EXPECT_EQ(image.width(), int(AcknowledgementsModel::windowWidth));
    EXPECT_EQ(view.scrollArea()->verticalScrollBar()->maximum(), 0) << "the size hint holds the whole list";
    EXPECT_FALSE(view.scrollArea()->verticalScrollBar()->isVisibleTo(&view));

    std::vector<QString> shown;
    for (TextBlock* block : view.texts()) {
        SCOPED_TRACE(block->text().toStdString());
        shown.push_back(block->text());
        EXPECT_FALSE(block->layoutFor(block->width()).truncated);
        EXPECT_GE(block->height(), int(block->layoutFor(block->width()).height));
        const QRect inView(block->mapTo(&view, QPoint(0, 0)), block->size());
        EXPECT_TRUE(view.rect().contains(inView));
    }
    ASSERT_EQ(shown.size(), 4 + 3 * Acknowledgements::components.size());
    EXPECT_EQ(shown[0], "Quillotte");
    EXPECT_EQ(shown[1], "Version 0.1.0 (build 0)");
    EXPECT_EQ(shown[2].toStdString(), AcknowledgementsModel::privacyLine);
    for (std::size_t i = 0; i < Acknowledgements::components.size(); ++i) {
        const Acknowledgement& component = Acknowledgements::components[i];
        EXPECT_EQ(shown[4 + 3 * i].toStdString(), component.name);
        EXPECT_EQ(shown[5 + 3 * i].toStdString(), component.role);
        EXPECT_EQ(shown[6 + 3 * i].toStdString(), component.licence);
    }
    // Something is drawn where the first component's name stands.
    const TextBlock* first = view.texts()[4];
    const QRect at(first->mapTo(&view, QPoint(0, 0)), first->size());
    const QColor ground = image.pixelColor(at.topLeft() + QPoint(0, -2));
    bool inked = false;
    for (int x = at.left(); x < at.right() && !inked; ++x) inked = image.pixelColor(x, at.center().y()) != ground;
    EXPECT_TRUE(inked);
}

INSTANTIATE_TEST_SUITE_P(ReadingScales, AcknowledgementsViewRender, ::testing::Values(1.0, 1.5),
                         [](const auto& info) { return info.param == 1.0 ? "normal" : "extraLarge"; });

TEST(AcknowledgementsView, GrowsWithTheReadingScaleAndAsksForItsMinimum) {
    testing::ensureApplication();
    AcknowledgementsView view(AcknowledgementsModel::make("Quillotte", "0.1.0", "0"));
    const QSize normal = view.sizeHint();
    ViewEnvironment large;
    large.readingScale = 1.5;
    view.setEnvironment(large);
    const QSize extraLarge = view.sizeHint();
    EXPECT_EQ(extraLarge.width(), normal.width());
    EXPECT_GT(extraLarge.height(), normal.height() * 5 / 4);
    EXPECT_EQ(view.minimumSizeHint(), QSize(520, 420));
    EXPECT_GT(normal.height(), 480) << "the list scrolls in a window of its opening size";
    EXPECT_EQ(view.header()->accessibleName(), "Quillotte, Version 0.1.0 (build 0)");
}

} // namespace
} // namespace quillotte
