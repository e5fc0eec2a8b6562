#include "DictationUI/EditByVoice/EditByVoiceMeter.h"
#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Phase = EditByVoicePanelContent::Phase;

EditByVoicePanelContent content(Phase phase, std::string status) {
    EditByVoicePanelContent c;
    c.phase = phase;
    c.statusText = std::move(status);
    c.preview = "\u201Cthe meeting is on monday\u201D";
    c.selection = "the meeting is on monday";
    return c;
}

void keep(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("QUILLOTTE_RENDER_DIR")) image.save(QDir(dir).filePath(name));
}

TEST(EditByVoicePanelContent, EachPhaseHasItsSymbolAndWaveform) {
    struct Row {
        Phase phase;
        const char* symbol;
        bool waveform;
    };
    const Row rows[] = {{Phase::idle, "text.cursor", false},       {Phase::noSelection, "text.cursor", false},
                        {Phase::listening, "quote.opening", true}, {Phase::rewriting, "sparkles", true},
                        {Phase::replaced, "checkmark", false},     {Phase::done, "checkmark", false},
                        {Phase::failed, "exclamationmark.triangle", false}};
    for (const Row& row : rows) {
        EditByVoicePanelContent c;
        c.phase = row.phase;
        EXPECT_EQ(c.symbolName(), row.symbol);
        EXPECT_EQ(c.showsWaveform(), row.waveform);
    }
    EditByVoicePanelContent c;
    EXPECT_EQ(c.accessibilityLabel(), "Edit by voice. ");
    c.showsPreviewCard = true;
    EXPECT_FALSE(c.showsFullText());
    c.selection = "x";
    EXPECT_TRUE(c.showsFullText());
}

TEST(EditByVoiceMeter, PushesClampedLevelsAndResets) {
    EditByVoiceMeter meter;
    int notified = 0;
    auto subscription = meter.waveform.subscribe([&](const WaveformSampleBuffer&) { ++notified; });
    meter.push(2.0);
    meter.push(0.5);
    EXPECT_EQ(meter.waveform.get().levels.back(), 0.5);
    EXPECT_EQ(meter.waveform.get().levels[12], 1.0);
    meter.reset();
    EXPECT_EQ(meter.waveform.get().levels.back(), 0.0);
    EXPECT_GE(notified, 3);
}

TEST(EditByVoicePanelRender, ShowsThePhaseTextsAndRevert) {
    testing::ensureApplication();
    for (const char* name : {"quote.opening", "sparkles", "checkmark", "exclamationmark.triangle", "text.cursor"})
        EXPECT_TRUE(SymbolImage::exists(name)) << name;
    EditByVoicePanelView view(PillAppearance::liquidGlass);
    EditByVoicePanelContent listening = content(Phase::listening, "Listening. Say what to change.");
    for (double l : {0.2, 0.6, 0.9, 0.4, 0.7}) listening.waveform.push(l);
    view.setContent(listening);
    const QImage image = testing::renderOverDesktop(view);
    keep(image, "edit-by-voice-listening.png");
    EXPECT_GE(image.width(), 200);
    const QRect card = view.cardRect();
    EXPECT_EQ(card.left(), 8);
    // The card is drawn, the margin is not.
    EXPECT_NE(image.pixel(card.center().x(), card.top() + 2), image.pixel(2, 2));
    EXPECT_FALSE(view.findChild<QPushButton*>()->isVisibleTo(&view));

    EditByVoicePanelContent replaced = content(Phase::replaced, "Replaced.");
    replaced.canRevert = true;
    view.setContent(replaced);
    keep(testing::renderOverDesktop(view), "edit-by-voice-replaced.png");
    EXPECT_TRUE(view.findChild<QPushButton*>()->isVisibleTo(&view));
    int reverts = 0;
    view.setOnRevert([&] { ++reverts; });
    view.findChild<QPushButton*>()->click();
    EXPECT_EQ(reverts, 1);
    EXPECT_EQ(view.accessibleName().toStdString(), "Edit by voice. Replaced.");

    // A long selection shows in full, in at most 420 points.
    EditByVoicePanelContent failed = content(Phase::failed, "That rewrite added too much. Nothing was changed.");
    failed.selection = std::string(2000, 'a');
    for (std::size_t i = 7; i < failed.selection.size(); i += 8) failed.selection[i] = ' ';
    failed.showsPreviewCard = true;
    view.setContent(failed);
    const QImage full = testing::renderOverDesktop(view);
    keep(full, "edit-by-voice-failed.png");
    EXPECT_LE(full.width(), 420 + 2 * 8 + 2 * 14 + 2 * 8 + 40);
    EXPECT_LT(full.height(), 260);
}

} // namespace
} // namespace quillotte
