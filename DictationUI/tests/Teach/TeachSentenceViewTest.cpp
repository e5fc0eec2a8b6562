/*
 * Exercises the sentence view of a teaching session through the objects a user's actions pass
 * through. A fake recorder and an in-memory store stand behind a controller, which changes the
 * shared session, and the view is then checked for what it shows: text, guide expression, strip
 * label, accessible elements. Work given to the manual scheduler has to be drained with
 * runUntilIdle before the result is read. The remaining tests cover the set strip's widths and
 * painted shape, and the measures both rely on.
 */
#include "DictationUI/Teach/TeachSentenceView.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TakeStripView.h"
#include "DictationUI/Teach/TeachMetrics.h"
#include "DictationUI/Teach/TeachRecordingController.h"
#include "DictationUI/tests/Teach/TeachFakes.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// A plain level bar for the test's meter.
class Bar final : public QWidget {
public:
    // Keeps the pointer, not the value, so every paint shows whatever the caller's variable holds
    // at that moment. Changing the variable does not schedule a repaint.
    explicit Bar(const double* level) : level_(level) { setFixedHeight(8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 20));
        // The level is a fraction of the width: 0.62 in a bar 500 wide fills 310. It is not
        // clamped here; anything above 1 is cut off at the widget's edge.
        p.fillRect(QRectF(0, 0, width() * *level_, height()), QColor(214, 92, 36));
    }

private:
    const double* level_;
};

TEST(TeachSentenceView, FollowsTheSessionWhileATakeRecords) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    std::vector<VoiceSentence> sentences;
    const char* texts[] = {"The kettle boiled while we talked about the weather.", "She sells sea shells by the shore.",
                           "Quillotte types what you say."};
    // The three texts repeat, so sentence i shows texts[i % 3]. The expectations further down
    // depend on this: index 3 shows texts[0] again and index 4 shows texts[1].
    for (int i = 0; i < 20; ++i) sentences.push_back({"s" + std::to_string(i), texts[i % 3], {}, {}, {}, false});
    auto session = std::make_shared<TeachSession>(sentences, 0, false);
    auto recorder = std::make_shared<testing::FakeTaking>();
    auto store = std::make_shared<testing::MemoryTakeStore>();
    auto controller = TeachRecordingController::make(session, TeachSet::shortSet(), recorder, store,
                                                     {scheduler.main(), [] { return Date{}; }});
    // Three sentences read, then the fourth recording.
    for (int i = 0; i < 3; ++i) {
        // The first primaryAction starts a take and the second ends it, with the scheduler drained
        // after each step so the next one meets a settled state. The peaks are 0.3, 0.5 and 0.7,
        // which gives the strip bars of different heights.
        controller->primaryAction();
        scheduler.runUntilIdle();
        recorder->peak = 0.3 + 0.2 * i;
        recorder->onLevel(0.5);
        scheduler.runUntilIdle();
        controller->primaryAction();
        scheduler.runUntilIdle();
        session->advance();
    }
    // Declared before the view so that it is destroyed after it; the bar inside the view reads
    // through this address.
    double level = 0;
    TeachSentenceView view(session, session->eyebrow(), new Bar(&level), nullptr);
    controller->primaryAction();
    scheduler.runUntilIdle();
    recorder->onLevel(0.62);
    scheduler.runUntilIdle();
    // Copied by hand because the bar knows nothing of the controller. It has to happen before the
    // screenshot, whose rendering paints the bar with the value found then.
    level = controller->meterLevel.get();

    EXPECT_EQ(view.guide()->expression(), GuideExpression::listening);
    EXPECT_EQ(view.sentenceText(), QString::fromUtf8(texts[0]));
    EXPECT_EQ(view.strip()->accessibleName().toStdString(), session->stripAccessibilityText());
    // The sentence wraps, so the height is asked for at the width in use; a fixed height could cut
    // the text or leave a gap.
    view.resize(520, view.layout()->totalHeightForWidth(520));
    testing::saveScreenshot(view, "teach-session-recording.png");

    controller->primaryAction();
    scheduler.runUntilIdle();
    EXPECT_EQ(view.guide()->expression(), GuideExpression::pleased);
    session->advance();
    EXPECT_EQ(view.sentenceText(), QString::fromUtf8(texts[1]));
}

// A level's eyebrow names the level, its chapter and the sentence: in a
// narrow column it wraps onto a second line rather than losing its end.
TEST(TeachSentenceView, ALongEyebrowWrapsOntoASecondLine) {
    testing::ensureApplication();
    std::vector<VoiceSentence> sentences;
    for (int i = 0; i < 5; ++i)
        sentences.push_back({"s" + std::to_string(i), "A sentence to read.", {}, {}, {}, false});
    auto session = std::make_shared<TeachSession>(sentences, 0, false);
    const QString eyebrow = QStringLiteral("Level 12 \u00B7 Sounds that travel far \u00B7 Sentence 3 of 5");
    // The eyebrow is handed over as text, so it need not agree with the session, which is still at
    // its first sentence.
    TeachSentenceView view(session, eyebrow.toStdString(), nullptr, nullptr);
    TextBlock* block = nullptr;
    for (QWidget* child : view.findChildren<QWidget*>())
        if (auto* text = dynamic_cast<TextBlock*>(child); text && text->text() == eyebrow) block = text;
    ASSERT_TRUE(block);
    EXPECT_EQ(block->style().lineLimit, 2);
    EXPECT_EQ(block->style().size, EditorialType::labelFontSize(ViewEnvironment{}));
    // At 0.6 of its one-line width the text needs about 1.67 lines, so two are enough with some
    // slack for the space lost at the break.
    const TextBlock::Layout narrow = block->layoutFor(block->idealWidth() * 0.6);
    EXPECT_EQ(narrow.lines.size(), 2u);
    EXPECT_FALSE(narrow.truncated);
    ViewEnvironment larger;
    larger.readingScale = 1.5;
    view.setEnvironment(larger);
    // Reads the same block again, so this also relies on the view restyling its blocks in place: a
    // replaced block would leave the pointer dangling.
    EXPECT_EQ(block->style().lineLimit, 2) << "a new environment keeps the two lines";
}

// A screen reader meets the sentence to read as static text, the sentence's
// words as its name, and the next sentence once the session moves on.
TEST(TeachSentenceView, TheSentenceIsReadAsStaticText) {
    testing::ensureApplication();
    std::vector<VoiceSentence> sentences = {{"a", "The kettle boiled while we talked.", {}, {}, {}, false},
                                            {"b", "She sells sea shells by the shore.", {}, {}, {}, false}};
    auto session = std::make_shared<TeachSession>(sentences, 0, false);
    TeachSentenceView view(session, session->eyebrow(), nullptr, nullptr);
    view.resize(520, view.layout()->totalHeightForWidth(520));
    view.show();
    QApplication::processEvents();
    // Searches the accessible tree anew on each call and matches the whole name, so an element
    // that still carries the previous sentence is not found.
    const auto sentenceElement = [&view](const QString& text) -> QAccessibleInterface* {
        for (QObject* object : testing::accessibleElements(&view)) {
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
            if (element && element->text(QAccessible::Name) == text) return element;
        }
        return nullptr;
    };
    for (const VoiceSentence& sentence : sentences) {
        SCOPED_TRACE(sentence.text);
        QAccessibleInterface* element = sentenceElement(QString::fromStdString(sentence.text));
        ASSERT_TRUE(element);
        EXPECT_EQ(element->role(), QAccessible::StaticText);
        EXPECT_EQ(element->childCount(), 0);
        // Moves on only after the checks, so the second pass finds its element only if the view
        // has followed the session.
        session->advance();
    }
}

TEST(VoiceSetStripView, SegmentsShareTheWidthByWords) {
    // One gap of 4 leaves 200 of the 204 points, shared 10 to 30: 50 and 150. With no words at all
    // there is no ratio to share by, and each width is 0.
    EXPECT_EQ(VoiceSetStripView::segmentWidths({10, 30}, 204), (std::vector<double>{50, 150}));
    EXPECT_EQ(VoiceSetStripView::segmentWidths({0, 0}, 204), (std::vector<double>{0, 0}));
}

// The set strip's segments and a strip bar are capsules with continuous
// corners, not circular ones.
TEST(VoiceSetStripView, SegmentsAreContinuousCapsules) {
    testing::ensureApplication();
    const ViewEnvironment environment;
    // A single segment has no gap beside it, so it should fill the full 204 points and can be
    // compared with one painted shape.
    VoiceSetStripView strip({1}, 0, "Level 1", nullptr);
    strip.setEnvironment(environment);
    strip.resize(204, int(TeachMetrics::barWidth));
    const QColor fill = Painting::resolve(ColorToken::brandFill, environment);
    const QRectF bounds(0, 0, 204, TeachMetrics::barWidth);
    const QImage shared = testing::paintedImage(strip.size(), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.fillPath(RoundedShapes::continuous(bounds, bounds.height() / 2), fill);
    });
    const QImage circular = testing::paintedImage(strip.size(), [&](QPainter& p) {
        QPainterPath path;
        path.addRoundedRect(bounds, 3, 3);
        p.fillPath(path, fill);
    });
    // Both shapes have radius 3, half the height of 6, and differ only in the curve. If they came
    // out as equal pixels at this size, the comparison below could not tell them apart.
    ASSERT_NE(shared, circular);
    EXPECT_EQ(testing::renderOwnPaint(strip), shared);
}

TEST(TeachMetrics, TheSharedMeasures) {
    struct Row {
        const char* name;
        double value, expected;
    };
    // clang-format off
    const Row rows[] = {
        {"columnSpacing", TeachMetrics::columnSpacing, 16},
        {"rowSpacing",    TeachMetrics::rowSpacing,    16},
        {"sentenceSize",  TeachMetrics::sentenceSize,  28},
        {"barWidth",      TeachMetrics::barWidth,      6},
        {"segmentGap",    TeachMetrics::segmentGap,    4},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value, row.expected);
    }
}

} // namespace
} // namespace quillotte
