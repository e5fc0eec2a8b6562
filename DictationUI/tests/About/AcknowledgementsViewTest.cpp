// The About window's content, rendered offscreen at the reading scales of
// the text-size setting.
#include "DictationUI/About/AcknowledgementsView.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quillotte {
namespace {

// The window's line names the build; the version text the About pane and
// --version show gives the bare number.
TEST(AcknowledgementsModel, WritesTheVersionLineAndTheSpokenHeader) {
    // clang-format off
    const struct { const char* name; const char* version; const char* build; const char* line; const char* text; } rows[] = {
        {"both",      "2.1",   "57", "Version 2.1 (build 57)",   "2.1 (57)"},
        {"noBuild",   "0.1.0", "",   "Version 0.1.0 (build 0)",  "0.1.0 (0)"},
        {"noVersion", "",      "7",  "Version 0 (build 7)",      "0 (7)"},
        {"neither",   "",      "",   "Version 0 (build 0)",      "0 (0)"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AcknowledgementsModel::makeVersionLine(row.version, row.build), row.line);
        EXPECT_EQ(AcknowledgementsModel::appVersionText(row.version, row.build), row.text);
    }
    const auto model = AcknowledgementsModel::make("", "0.1.0", "3");
    EXPECT_EQ(model.windowTitle(), "About Quillotte");
    EXPECT_EQ(model.headerAccessibleName(), "Quillotte, Version 0.1.0 (build 3)");
}

// The file's text as it stands, Markdown unrendered; a file that is missing,
// a folder or not UTF-8 gives the missing-file text with its empty second line.
TEST(AcknowledgementsModel, ReadsTheFileOrTellsItIsMissing) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("acknowledgements-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, std::string_view bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    const std::string missing =
        "The acknowledgements file is missing from this build.\n\nIt is written in App/Resources/Acknowledgements.md\n"
        "and installed with the program as a resource.";
    const std::string shipped = "# Built with\n\n- ggml: MIT\n- Noto Sans \xE2\x80\x94 OFL-1.1\n";
    // clang-format off
    const struct { const char* name; std::filesystem::path file; std::string shows; } rows[] = {
        {"utf8",     write("good.md", shipped),                     shipped},
        {"empty",    write("empty.md", ""),                         ""},
        {"latin1",   write("latin1.md", "Caf\xE9 licence: MIT\n"),  missing},
        {"cutShort", write("cut.md", "ok \xE2\x80"),                missing},
        {"absent",   folder / "absent.md",                          missing},
        {"folder",   folder,                                        missing},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AcknowledgementsModel::readText(row.file), row.shows);
    }
    EXPECT_EQ(AcknowledgementsModel::missingFileText, missing);
    EXPECT_EQ(AcknowledgementsModel::make("Quillotte", "1", "2").text, missing) << "nothing read";
    std::filesystem::remove_all(folder);
}

// The file the program ships is there and is UTF-8.
TEST(AcknowledgementsModel, TheShippedFileReads) {
    const std::string text = AcknowledgementsModel::readText(std::filesystem::path(QUILLOTTE_SOURCE_DIR) /
                                                             "App/Resources/Acknowledgements.md");
    EXPECT_NE(text, AcknowledgementsModel::missingFileText);
    for (const char* linked : {"whisper.cpp 1.9.1", "llama.cpp", "PocketSphinx", "SQLite", "libcurl", "Qt 6"})
        EXPECT_NE(text.find(linked), std::string::npos) << linked;
}

class AcknowledgementsViewRender : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

// Laid out at its size hint, nothing scrolls and no text is cut short; the
// header's two texts come first, then the file's text exactly, selectable
// and kept to the reading measure.
TEST_P(AcknowledgementsViewRender, ShowsTheFilesTextUnclippedAtItsSizeHint) {
    std::string text = "# Acknowledgements\n\n";
    for (int i = 0; i < 20; ++i) text += "- component " + std::to_string(i) + ": what it does for the program. MIT\n";
    AcknowledgementsView view(AcknowledgementsModel::make("Quillotte", "0.1.0", "0", text));
    ViewEnvironment environment;
    environment.readingScale = GetParam();
    view.setEnvironment(environment);
    view.resize(view.sizeHint());
    view.show();
    QCoreApplication::processEvents();
    const QImage image = testing::renderOverDesktop(view);
    EXPECT_EQ(image.width(), int(AcknowledgementsModel::windowWidth));
    EXPECT_EQ(view.scrollArea()->verticalScrollBar()->maximum(), 0) << "the size hint holds the whole text";

    ASSERT_EQ(view.texts().size(), 3u);
    EXPECT_EQ(view.texts()[0]->text(), "Quillotte");
    EXPECT_EQ(view.texts()[1]->text(), "Version 0.1.0 (build 0)");
    TextBlock* body = view.acknowledgements();
    ASSERT_EQ(view.texts()[2], body);
    EXPECT_EQ(body->text().toStdString(), text) << "plain text, as the file has it";
    EXPECT_TRUE(body->isSelectable());
    EXPECT_EQ(body->style().maximumWidth, EditorialStyles::readingText(view.environment(), true).maximumWidth);
    EXPECT_GT(body->style().maximumWidth, 0);
    for (TextBlock* block : view.texts()) {
        SCOPED_TRACE(block->text().toStdString());
        EXPECT_FALSE(block->layoutFor(block->width()).truncated);
        EXPECT_GE(block->height(), int(block->layoutFor(block->width()).height));
        const QRect inView(block->mapTo(&view, QPoint(0, 0)), block->size());
        EXPECT_TRUE(view.rect().contains(inView));
    }
    // The text starts 20 points in from the scroll area's edges.
    const QPoint bodyAt = body->mapTo(view.scrollArea()->viewport(), QPoint(0, 0));
    EXPECT_EQ(bodyAt, QPoint(20, 20));
    // Something is drawn on the text's first line.
    const QRect at(body->mapTo(&view, QPoint(0, 0)), body->size());
    const QColor ground = image.pixelColor(at.topLeft() + QPoint(0, -2));
    bool inked = false;
    for (int x = at.left(); x < at.right() && !inked; ++x) inked = image.pixelColor(x, at.top() + 8) != ground;
    EXPECT_TRUE(inked);
}

INSTANTIATE_TEST_SUITE_P(ReadingScales, AcknowledgementsViewRender, ::testing::Values(1.0, 1.5),
                         [](const auto& info) { return info.param == 1.0 ? "normal" : "extraLarge"; });

TEST(AcknowledgementsView, GrowsWithTheReadingScaleAndAsksForItsMinimum) {
    testing::ensureApplication();
    std::string text;
    for (int i = 0; i < 30; ++i) text += "- component " + std::to_string(i) + ": what it does for the program. MIT\n";
    AcknowledgementsView view(AcknowledgementsModel::make("Quillotte", "0.1.0", "0", text));
    const QSize normal = view.sizeHint();
    ViewEnvironment large;
    large.readingScale = 1.5;
    view.setEnvironment(large);
    const QSize extraLarge = view.sizeHint();
    EXPECT_EQ(extraLarge.width(), normal.width());
    EXPECT_GT(extraLarge.height(), normal.height() * 5 / 4);
    EXPECT_EQ(view.minimumSizeHint(), QSize(520, 420));
}

// A screen reader meets the header as one element, the name, a comma and the
// version line; neither the symbol nor the two texts are read on their own.
TEST(AcknowledgementsView, TheHeaderIsReadAsOneElement) {
    testing::ensureApplication();
    AcknowledgementsView view(AcknowledgementsModel::make("Quillotte", "2.1", "57", "text"));
    view.show();
    QCoreApplication::processEvents();
    QAccessibleInterface* header = QAccessible::queryAccessibleInterface(view.header());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(QAccessible::Name), "Quillotte, Version 2.1 (build 57)");
    EXPECT_EQ(header->childCount(), 0);
}

} // namespace
} // namespace quillotte
