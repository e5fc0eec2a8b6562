#include "DictationUI/Settings/SettingsEditorial.h"

#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(SettingsKit, SectionsPageAndFooter) {
    testing::ensureApplication();
    const EditorialPageLayout page = settingsPageLayout();
    EXPECT_EQ(page.topMargin, 8);
    EXPECT_EQ(page.maximumWidth, 1080);
    EXPECT_EQ(page.alignment, EditorialPageLayout::Alignment::leading);
    EXPECT_FALSE(page.centresWhenShort);

    SettingsSection bare(std::nullopt);
    EXPECT_EQ(bare.label(), nullptr);
    EXPECT_EQ(static_cast<QVBoxLayout*>(bare.layout())->itemAt(0)->widget(), bare.rows());
    SettingsSection empty(QString{});
    ASSERT_TRUE(empty.label()) << "an empty heading still takes its place";

    ViewEnvironment large;
    large.readingScale = 1.5;
    EXPECT_EQ(settingsExplanation(large).size, 18);
    ViewEnvironment small;
    small.readingScale = 0.5;
    EXPECT_EQ(settingsExplanation(small).size, 11);
}

TEST(SettingsKit, RowsReportThroughTheirCallbacks) {
    testing::ensureApplication();
    std::optional<bool> switched;
    SettingsSwitchRow toggle("Play sounds", QString("While dictating."), QString("Plays a sound."), false,
                             [&](bool on) { switched = on; });
    toggle.toggle()->click();
    EXPECT_EQ(switched, true);
    EXPECT_EQ(toggle.toggle()->accessibleName(), "Play sounds");
    EXPECT_EQ(toggle.toggle()->accessibleDescription(), "Plays a sound.");
    switched.reset();
    toggle.setOn(false);
    EXPECT_FALSE(switched) << "setting the state from the model reports nothing";

    std::optional<std::size_t> chosen;
    SettingsChooserRow chooser("Clean-up model", std::nullopt, "Rule-based",
                               {{"On-device model", false}, {"Rule-based", true}}, [&](std::size_t i) { chosen = i; });
    EXPECT_EQ(chooser.changeButton()->accessibleName(), "Change clean-up model");
    const auto actions = chooser.changeButton()->menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_TRUE(actions[1]->isChecked());
    actions[0]->trigger();
    EXPECT_EQ(chosen, 0u);

    int picked = 0;
    SettingsRadioRow radio("Tray only", std::nullopt, false, [&] { ++picked; });
    radio.radio()->click();
    EXPECT_EQ(picked, 1);
    radio.radio()->click();
    EXPECT_TRUE(radio.radio()->isChecked()) << "a chosen option stays chosen";
    // As the accessibility bus chooses it: a toggle, no click.
    SettingsRadioRow spoken("Taskbar", std::nullopt, false, [&] { ++picked; });
    spoken.radio()->toggle();
    EXPECT_EQ(picked, 2);

    std::optional<double> volume;
    SettingsSliderRow slider("Volume", 0.5, {0, 1, 0.1}, "50 %", "50 percent", "Quiet", "Loud",
                             [&](double v) { volume = v; });
    EXPECT_NEAR(slider.value(), 0.5, 1e-9);
    slider.slider()->setValue(slider.slider()->maximum());
    ASSERT_TRUE(volume);
    EXPECT_NEAR(*volume, 1.0, 1e-9);

    int fixes = 0;
    SettingsStatusRow status("Microphone", "Not allowed", false, std::nullopt, QString("Allow"), [&] { ++fixes; });
    ASSERT_TRUE(status.actionButton());
    status.actionButton()->click();
    EXPECT_EQ(fixes, 1);
    SettingsStatusRow fine("Microphone", "Allowed", true, std::nullopt, std::nullopt, {});
    EXPECT_EQ(fine.actionButton(), nullptr);
    // The state's mark is a symbol beside the title, never a lone character.
    for (const SettingsStatusRow* row : {&status, &fine}) {
        const auto labels = row->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_TRUE(labels[0]->text().isEmpty()) << labels[0]->text().toStdString();
        EXPECT_FALSE(labels[0]->pixmap().isNull());
    }
}

// TextBlock has no meta-object of its own, so findChildren<TextBlock*> would
// take any widget.
std::vector<TextBlock*> textBlocksOf(const QWidget& widget) {
    std::vector<TextBlock*> blocks;
    for (QWidget* child : widget.findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(child)) blocks.push_back(block);
    return blocks;
}

// The value and the numbers at the ends keep every figure one width, so
// "105 ms" and "600" do not shift the slider as the value moves; the ends
// stay text when given as text.
TEST(SettingsKit, SliderNumbersUseFiguresOfOneWidth) {
    testing::ensureApplication();
    SettingsSliderRow row("Hold threshold", 275, {120, 600, 5}, "275 ms", "275 milliseconds", "120", "600", {});
    auto* low = dynamic_cast<TextBlock*>(row.minimumLabel());
    auto* high = dynamic_cast<TextBlock*>(row.maximumLabel());
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(low->text(), "120");
    EXPECT_EQ(high->text(), "600");
    const auto texts = textBlocksOf(row);
    const auto value = std::find_if(texts.begin(), texts.end(), [](TextBlock* t) { return t->text() == "275 ms"; });
    ASSERT_NE(value, texts.end());
    for (TextBlock* figures : {*value, low, high}) {
        EXPECT_TRUE(figures->style().tabularDigits) << figures->text().toStdString();
        EXPECT_DOUBLE_EQ(figures->style().size, figures == *value ? 13 : 12);
    }
    // The environment's contrast reaches the ends as it reaches the value.
    ViewEnvironment contrast;
    contrast.increaseContrast = true;
    row.setEnvironment(contrast);
    EXPECT_EQ(low->style().inkOpacity, (*value)->style().inkOpacity);
    EXPECT_TRUE(low->style().tabularDigits);
}

// The gaps inside a row, measured as laid out: the radio's mark stands 10
// points before its title, a slider's value header 8 points above the slider.
TEST(SettingsKit, RowGapsAreTheKitsOwn) {
    testing::ensureApplication();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* radio = new SettingsRadioRow("Taskbar", QString("Beside the other windows."), true, {});
    auto* slider = new SettingsSliderRow("Volume", 40, {0, 100, 5}, "40%", "40 percent", "0", "100", {});
    layout->addWidget(radio);
    layout->addWidget(slider);
    layout->addStretch(1);
    page.resize(480, 300);
    page.show();
    QCoreApplication::processEvents();
    const auto titled = [](const QWidget& row, const QString& text) -> TextBlock* {
        for (TextBlock* t : textBlocksOf(row))
            if (t->text() == text) return t;
        return nullptr;
    };
    TextBlock* title = titled(*radio, "Taskbar");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry().left() - radio->radio()->geometry().right() - 1, 10);
    TextBlock* value = titled(*slider, "40%");
    ASSERT_NE(value, nullptr);
    const int headerBottom = std::max(value->geometry().bottom(), titled(*slider, "Volume")->geometry().bottom());
    const int sliderTop = std::min(slider->slider()->geometry().top(), slider->minimumLabel()->geometry().top());
    EXPECT_EQ(sliderTop - headerBottom - 1, 8);
}

// A wheel passing over a slider leaves the value and goes on (ignored) to
// the page around it, which scrolls; the slider takes the wheel only once
// it has the keyboard focus.
TEST(SettingsKit, APassingWheelLeavesTheSliderAndGoesOnToThePage) {
    testing::ensureApplication();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* row =
        new SettingsSliderRow("Hold for", 275, {100, 1000, 25}, "275 ms", "275 milliseconds", "Short", "Long", {});
    auto* other = new QPushButton("Elsewhere");
    layout->addWidget(row);
    layout->addWidget(other);
    page.show();
    QApplication::setActiveWindow(&page);
    QCoreApplication::processEvents();
    QSlider* slider = row->slider();
    // The wheel as the page's scroll view would get it after the slider.
    const auto wheelDown = [&] {
        const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
        QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        wheel.setAccepted(true);
        QCoreApplication::sendEvent(slider, &wheel);
        return wheel.isAccepted();
    };
    other->setFocus();
    ASSERT_FALSE(slider->hasFocus());
    EXPECT_FALSE(wheelDown()) << "the wheel goes on to the page";
    EXPECT_DOUBLE_EQ(row->value(), 275);

    slider->setFocus();
    ASSERT_TRUE(slider->hasFocus());
    EXPECT_TRUE(wheelDown());
    EXPECT_NE(row->value(), 275);
}

// A detail that wraps gets the height of all its lines on a settings page,
// whatever row holds it, at a wide and a narrow page.
TEST(SettingsKit, AWrappedDetailIsNeverCutOnAPage) {
    testing::ensureApplication();
    const QString detail = "The private cloud is not available in this build of Quillotte, so the language model on "
                           "this computer cleans up every dictation.";
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
    };
    const std::vector<Case> cases = {
        {"switch", [&] { return new SettingsSwitchRow("Match the tone", detail, std::nullopt, true, {}); }},
        {"chooser",
         [&] {
             return new SettingsChooserRow("Clean-up model", detail, "On this device", {{"On this device", true}}, {});
         }},
        {"button", [&] { return new SettingsButtonRow("Compare models", detail, "Open…", false, {}); }},
    };
    for (const int width : {640, 420}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            EditorialPage page(settingsPageLayout());
            auto* section = new SettingsSection(QString("Section"));
            QWidget* row = c.make();
            section->addRow(row);
            section->addRow(new SettingsSwitchRow("Below", std::nullopt, std::nullopt, false, {}));
            page.addContent(section);
            page.resize(width, 300);
            page.show();
            QCoreApplication::processEvents();
            TextBlock* shown = nullptr;
            for (QWidget* w : row->findChildren<QWidget*>())
                if (auto* t = dynamic_cast<TextBlock*>(w); t && t->text() == detail) shown = t;
            ASSERT_TRUE(shown);
            ASSERT_GT(shown->layoutFor(shown->width()).lines.size(), 1u) << "the detail wraps here";
            EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
        }
    }
}

} // namespace
} // namespace quillotte
