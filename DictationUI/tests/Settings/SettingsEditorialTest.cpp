#include "DictationUI/Settings/SettingsEditorial.h"

#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Kit/AppIconView.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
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
    radio.click();
    EXPECT_EQ(picked, 1);
    EXPECT_FALSE(radio.isSelected()) << "the caller, not the row, makes the choice";
    radio.setSelected(true);
    radio.click();
    EXPECT_EQ(picked, 2) << "the chosen option runs its action too";
    EXPECT_TRUE(radio.isSelected());
    // As the accessibility bus chooses it: its press action, no pointer.
    SettingsRadioRow spoken("Taskbar", std::nullopt, false, [&] { ++picked; });
    QAccessibleInterface* pressed = QAccessible::queryAccessibleInterface(&spoken);
    ASSERT_TRUE(pressed && pressed->actionInterface());
    pressed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picked, 3);
    EXPECT_FALSE(spoken.isSelected());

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

// A radio's detail is its spoken hint; a status row is read as one element,
// its subject and its state.
TEST(SettingsKit, RadioAndStatusRowsSayWhatTheyShow) {
    testing::ensureApplication();
    struct Radio {
        std::optional<QString> detail;
        QString hint;
    };
    for (const Radio& c : {Radio{QString("Only the tray icon shows."), "Only the tray icon shows."},
                           Radio{std::nullopt, ""}, Radio{QString(""), ""}}) {
        SettingsRadioRow radio("Tray only", c.detail, true, [] {});
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&radio);
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->role(), QAccessible::RadioButton);
        EXPECT_EQ(spoken->text(QAccessible::Name), "Tray only");
        EXPECT_EQ(spoken->text(QAccessible::Description), c.hint);
        EXPECT_TRUE(spoken->state().checked);
        EXPECT_EQ(spoken->childCount(), 0) << "one element; the symbol and texts are not read apart";
        radio.setSelected(false);
        EXPECT_FALSE(spoken->state().checked) << "the state follows the caller's choice";
    }
    SettingsStatusRow status("Microphone", "Not allowed", false, std::nullopt, QString("Allow"), [] {});
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&status);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QAccessible::Name), "Microphone: Not allowed");
    EXPECT_EQ(row->role(), QAccessible::Grouping) << "an element that holds its children, not a frame passed through";
    QAccessibleInterface* action = QAccessible::queryAccessibleInterface(status.actionButton());
    ASSERT_TRUE(action && action->parent());
    EXPECT_EQ(action->parent()->object(), &status) << "its action is read inside it";
    EXPECT_EQ(status.actionButton()->accessibleName(), "Microphone: Allow");
    // The state is said in words; its symbol is not read on its own.
    for (QObject* element : testing::accessibleElements(&status))
        EXPECT_EQ(dynamic_cast<QLabel*>(element), nullptr) << "the status symbol is read";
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
    EXPECT_EQ(title->geometry().left() - radio->symbol()->geometry().right() - 1, 10);
    TextBlock* value = titled(*slider, "40%");
    ASSERT_NE(value, nullptr);
    const auto bottomIn = [&](const QWidget* w) { return w->mapTo(slider, QPoint(0, w->height() - 1)).y(); };
    const int headerBottom = std::max(bottomIn(value), bottomIn(titled(*slider, "Volume")));
    const int sliderTop = std::min(slider->slider()->geometry().top(), slider->minimumLabel()->geometry().top());
    EXPECT_EQ(sliderTop - headerBottom - 1, 8);
}

// The header's value stands on the title's first baseline, beside its first
// line, when a narrow row wraps the title.
TEST(SettingsKit, ASliderHeaderStandsOnTheFirstBaseline) {
    testing::ensureApplication();
    SettingsSliderRow row("How long the key is held before a dictation starts listening", 275, {120, 600, 5}, "275 ms",
                          "275 milliseconds", "120", "600", {});
    row.resize(220, row.heightForWidth(220));
    row.show();
    QCoreApplication::processEvents();
    auto* title = row.findChild<TextBlock*>("sliderTitle");
    auto* value = row.findChild<TextBlock*>("sliderValue");
    ASSERT_TRUE(title && value);
    ASSERT_GT(title->height(), 2 * title->firstBaseline()) << "the title wraps";
    const auto baseline = [&](TextBlock* t) { return t->mapTo(&row, QPoint()).y() + t->firstBaseline(); };
    EXPECT_NEAR(baseline(value), baseline(title), 0.5);
}

// A switch row's control is drawn as a switch: a 38 x 22 capsule filled
// with the tint when on, its knob at the end it stands at.
TEST(SettingsKit, ASwitchRowShowsASwitch) {
    testing::ensureApplication();
    SettingsSwitchRow row("Show Quib", std::nullopt, std::nullopt, true, {});
    auto* toggle = dynamic_cast<SwitchToggle*>(row.toggle());
    ASSERT_NE(toggle, nullptr);
    QPalette tinted = toggle->palette();
    tinted.setColor(QPalette::Active, QPalette::Highlight, QColor(200, 80, 30));
    toggle->setPalette(tinted);
    toggle->resize(toggle->sizeHint());
    EXPECT_EQ(toggle->size(), QSize(38, 22));
    const auto drawn = [&] {
        QImage image(toggle->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        toggle->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    QImage on = drawn();
    EXPECT_GT(toggle->knobRect().center().x(), toggle->trackRect().center().x());
    EXPECT_EQ(on.pixelColor(6, 11), QColor(200, 80, 30)) << "the track left of the knob is the tint";
    EXPECT_EQ(on.pixelColor(toggle->knobRect().center().toPoint()), QColor(Qt::white));
    toggle->setChecked(false);
    QImage off = drawn();
    EXPECT_LT(toggle->knobRect().center().x(), toggle->trackRect().center().x());
    EXPECT_NE(off.pixelColor(32, 11), QColor(200, 80, 30));
    EXPECT_EQ(off.pixelColor(toggle->knobRect().center().toPoint()), QColor(Qt::white));
}

// The button, menu button and status action of the rows are small controls:
// 11-point labels, and shorter than an ordinary button of the same text.
TEST(SettingsKit, RowButtonsAreSmallControls) {
    testing::ensureApplication();
    SettingsButtonRow button("Licences", std::nullopt, "Show\u2026", std::nullopt, {});
    SettingsChooserRow chooser("Speech model", std::nullopt, "Large model", {{"Large model", true}}, {});
    SettingsStatusRow status("Large model", "Not downloaded", false, std::nullopt, QString("Download\u2026"), [] {});
    QPushButton ordinary("Show\u2026");
    for (QWidget* control : {static_cast<QWidget*>(button.button()), static_cast<QWidget*>(chooser.changeButton()),
                             static_cast<QWidget*>(status.actionButton())}) {
        ASSERT_NE(control, nullptr);
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_DOUBLE_EQ(Fonts::size(control->font()), 11);
        EXPECT_LT(control->sizeHint().height(), ordinary.sizeHint().height());
    }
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
        {"button", [&] { return new SettingsButtonRow("Compare models", detail, "Open…", std::nullopt, {}); }},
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

// A heading longer than the column wraps onto a second line and is cut
// after it; the letters stay as given.
TEST(SettingsKit, ALongHeadingTakesTwoLinesAtMost) {
    testing::ensureApplication();
    const QString words = "Apps that get the text on the clipboard";
    SettingsGroupLabel label(words);
    const TextBlock::Layout two = label.text()->layoutFor(label.text()->idealWidth() * 0.6);
    EXPECT_EQ(two.lines.size(), 2u);
    EXPECT_FALSE(two.truncated);
    EXPECT_EQ(QStringList(two.lines.begin(), two.lines.end()).join(' '), words);
    const TextBlock::Layout cut = label.text()->layoutFor(label.text()->idealWidth() * 0.3);
    EXPECT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
}

// A chooser's value too wide for its 260 points keeps both ends on one line
// and loses its middle; the menu button keeps its full size beside it.
TEST(SettingsKit, ALongChoiceIsCutInTheMiddle) {
    testing::ensureApplication();
    const QString value = "whisper large three turbo quantised to eight bits downloaded from the model hub last";
    SettingsChooserRow row("Speech model", std::nullopt, value, {{value, true}}, {});
    row.resize(640, 60);
    row.show();
    QCoreApplication::processEvents();
    TextBlock* shown = row.valueText();
    EXPECT_LE(shown->width(), 260);
    const TextBlock::Layout layout = shown->layoutFor(shown->width());
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.truncated);
    const QString line = layout.lines.front();
    EXPECT_TRUE(line.startsWith("whisper")) << line.toStdString();
    EXPECT_TRUE(line.endsWith("last")) << line.toStdString();
    EXPECT_TRUE(line.contains(QChar(0x2026))) << line.toStdString();
    EXPECT_GE(row.changeButton()->width(), row.changeButton()->sizeHint().width());

    SettingsChooserRow shortValue("Speech model", std::nullopt, "Base", {{"Base", true}}, {});
    EXPECT_EQ(shortValue.valueText()->layoutFor(260).lines, std::vector<QString>{"Base"});
}

// The slider's value text changes only when the caller passes a new one, and
// then rolls its changed digits in; the end state is the new text.
TEST(SettingsKit, ANewSliderValueRollsIn) {
    testing::ensureApplication();
    SettingsSliderRow row("Hold for", 275, {100, 1000, 25}, "275 ms", "275 milliseconds", "Short", "Long", {});
    row.slider()->setValue(row.slider()->value() + 1);
    EXPECT_EQ(row.valueText()->text(), "275 ms") << "the row does not format the number";
    EXPECT_FALSE(row.valueText()->isChanging());
    row.setValueText("300 ms", "300 milliseconds");
    EXPECT_EQ(row.valueText()->text(), "300 ms");
    EXPECT_TRUE(row.valueText()->isChanging());
    EXPECT_EQ(row.valueText()->previousText(), "275 ms");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(row.slider())->text(QAccessible::Value), "300 milliseconds");
    row.valueText()->finishChange();
    EXPECT_FALSE(row.valueText()->isChanging());

    // A value set elsewhere moves the knob and reports nothing back.
    int reports = 0;
    SettingsSliderRow followed("Hold for", 275, {120, 600, 5}, "275 ms", "275 milliseconds", "120", "600",
                               [&](double) { ++reports; });
    followed.setValue(400);
    EXPECT_DOUBLE_EQ(followed.value(), 400);
    EXPECT_EQ(reports, 0);
}

// A status value of three lines is cut after its second, lines at the
// trailing edge.
TEST(SettingsKit, AStatusValueTakesAtMostTwoLines) {
    testing::ensureApplication();
    SettingsStatusRow row("Language model", "Ready\nLoaded from the models folder\nUsed for every clean-up", true,
                          std::nullopt, std::nullopt, {});
    const TextBlock::Layout layout = row.valueText()->layoutFor(400);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.truncated);
    EXPECT_EQ(layout.lines.front(), "Ready");
}

// The rows' own texts keep their size at any reading scale (only headings
// and footers follow it); a note shows its symbol only when it names one.
TEST(SettingsKit, RowTextsKeepTheirSizeAndANoteItsSymbol) {
    testing::ensureApplication();
    SettingsNoteRow plain("Nothing yet.");
    SettingsNoteRow marked("The microphone you picked is not connected.", "exclamationmark.triangle");
    SettingsSwitchRow toggle("Play sounds", QString("While dictating."), std::nullopt, true, {});
    SettingsStatusRow status("Microphone", "Allowed", true, std::nullopt, std::nullopt, {});
    ViewEnvironment large;
    large.readingScale = 2;
    for (EnvironmentAware* row : std::initializer_list<EnvironmentAware*>{&plain, &marked, &toggle, &status})
        row->setEnvironment(large);
    EXPECT_DOUBLE_EQ(plain.text()->style().size, 12);
    EXPECT_DOUBLE_EQ(marked.text()->style().size, 12);
    EXPECT_DOUBLE_EQ(toggle.detail()->style().size, 12);
    EXPECT_DOUBLE_EQ(status.valueText()->style().size, 13);
    EXPECT_EQ(plain.symbol(), nullptr);
    ASSERT_NE(marked.symbol(), nullptr);
    EXPECT_FALSE(marked.symbol()->pixmap().isNull());
    EXPECT_EQ(marked.accessibleName(), "The microphone you picked is not connected.");
    plain.setSymbol("arrow.clockwise.icloud");
    ASSERT_NE(plain.symbol(), nullptr);
    EXPECT_TRUE(plain.symbol()->isVisibleTo(&plain));
    plain.setSymbol(std::nullopt);
    EXPECT_FALSE(plain.symbol()->isVisibleTo(&plain));
    for (const char* name : {"hammer", "tray.full", "exclamationmark.triangle", "exclamationmark.icloud"})
        EXPECT_TRUE(SymbolImage::exists(name)) << name;
    marked.setText("Moved.");
    EXPECT_EQ(marked.text()->text(), "Moved.");
    EXPECT_EQ(marked.accessibleName(), "Moved.");
}

// A footer with a symbol grows with the reading scale, symbol and text, and
// a footer hidden for now leaves no gap under its box.
TEST(SettingsKit, AFooterLabelFollowsTheReadingScale) {
    testing::ensureApplication();
    SettingsFooterLabel label("That did not work.", "exclamationmark.triangle");
    EXPECT_EQ(label.accessibleName(), "That did not work.");
    EXPECT_DOUBLE_EQ(label.text()->style().size, 12);
    const double small = label.symbol()->pixmap().deviceIndependentSize().height();
    ViewEnvironment large;
    large.readingScale = 1.5;
    label.setEnvironment(large);
    EXPECT_DOUBLE_EQ(label.text()->style().size, 18);
    EXPECT_GT(label.symbol()->pixmap().deviceIndependentSize().height(), small);

    SettingsSection bare(QStringLiteral("Starting up"));
    bare.addRow(new SettingsNoteRow("A row."));
    SettingsSection footed(QStringLiteral("Starting up"));
    footed.addRow(new SettingsNoteRow("A row."));
    footed.setFooter(new SettingsFooterLabel("That did not work.", "exclamationmark.triangle"));
    EXPECT_GT(footed.sizeHint().height(), bare.sizeHint().height());
    footed.setFooterVisible(false);
    EXPECT_EQ(footed.sizeHint().height(), bare.sizeHint().height());
}

// A switch row names no application unless given one; with one, the
// application's 16-point icon stands 8 points before the title.
TEST(SettingsKit, ASwitchRowShowsItsApplicationsIcon) {
    testing::ensureApplication();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* bare = new SettingsSwitchRow("Console", std::nullopt, std::nullopt, true, {});
    auto* app = new SettingsSwitchRow("Console", std::nullopt, std::nullopt, true, {});
    app->setApplication("org.gnome.Console");
    layout->addWidget(bare);
    layout->addWidget(app);
    page.resize(480, 200);
    page.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bare->applicationIcon(), nullptr);
    ASSERT_NE(app->applicationIcon(), nullptr);
    EXPECT_EQ(app->applicationIcon()->size(), QSize(16, 16));
    const auto titleOf = [](const QWidget& row) {
        for (TextBlock* t : textBlocksOf(row))
            if (t->text() == "Console") return t;
        return static_cast<TextBlock*>(nullptr);
    };
    EXPECT_EQ(titleOf(*app)->geometry().left() - app->applicationIcon()->geometry().right() - 1, 8);
    EXPECT_EQ(titleOf(*bare)->geometry().left(), app->applicationIcon()->geometry().left())
        << "without an application the title starts where the icon would";
}

// The menu marks the current choice and only it: after a choice made in the
// menu, after choosing the marked item again, and after a choice made
// elsewhere; the spoken value follows the shown one.
TEST(SettingsKit, TheChooserMarksOnlyTheCurrentChoice) {
    testing::ensureApplication();
    std::vector<std::size_t> chosen;
    SettingsChooserRow row("Trigger", std::nullopt, "Right Alt", {{"fn", false}, {"Right Alt", true}, {"Chord", false}},
                           [&](std::size_t i) { chosen.push_back(i); });
    const QList<QAction*> items = row.changeButton()->menu()->actions();
    ASSERT_EQ(items.size(), 3);
    const auto marked = [&] {
        std::vector<int> on;
        for (qsizetype i = 0; i < items.size(); ++i)
            if (items[i]->isChecked()) on.push_back(int(i));
        return on;
    };
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(row.changeButton());
    ASSERT_TRUE(button);
    EXPECT_EQ(marked(), std::vector<int>{1});
    EXPECT_EQ(button->text(QAccessible::Description), "Right Alt");

    items[2]->trigger();
    EXPECT_EQ(marked(), std::vector<int>{2}) << "a choice in the menu moves the mark";
    items[2]->trigger();
    EXPECT_EQ(marked(), std::vector<int>{2}) << "choosing the marked item again keeps its mark";
    EXPECT_EQ(chosen, (std::vector<std::size_t>{2, 2}));

    struct Change {
        const char* name;
        QString value;
        std::optional<std::size_t> selected;
        std::vector<int> marked;
    };
    // clang-format off
    const Change changes[] = {
        {"elsewhere", "fn",         0,            {0}},
        {"unknown",   "Somewhere",  std::nullopt, {}},
        {"back",      "Right Alt",  1,            {1}},
    };
    // clang-format on
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        row.setValue(c.value, c.selected);
        EXPECT_EQ(marked(), c.marked);
        EXPECT_EQ(row.valueText()->text(), c.value);
        EXPECT_EQ(button->text(QAccessible::Description), c.value) << "the spoken value is the shown one";
    }
}

// A slider is read by the caller's words for its value and moved in the
// row's units, never by the step index it stands at.
TEST(SettingsKit, ASliderIsReadByItsValueText) {
    testing::ensureApplication();
    std::optional<double> reported;
    SettingsSliderRow row("Hold threshold", 275, {120, 600, 5}, "275 ms", "275 milliseconds", "120", "600",
                          [&](double v) { reported = v; });
    QAccessibleInterface* slider = QAccessible::queryAccessibleInterface(row.slider());
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), "Hold threshold");
    EXPECT_EQ(slider->text(QAccessible::Value), "275 milliseconds");
    QAccessibleValueInterface* value = slider->valueInterface();
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 275);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 120);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 600);
    EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), 5);
    value->setCurrentValue(400.0);
    ASSERT_TRUE(reported);
    EXPECT_DOUBLE_EQ(*reported, 400);
    row.setValueText("400 ms", "400 milliseconds");
    EXPECT_EQ(slider->text(QAccessible::Value), "400 milliseconds");
}

// The radio symbol is the kit's own drawing: a filled ring in the brand's
// graphic colour when selected, an empty ring in the tertiary ink otherwise;
// a click on the empty trailing part of the row runs the action.
TEST(SettingsKit, TheRadioSymbolShowsTheChoice) {
    testing::ensureApplication();
    int picked = 0;
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* row = new SettingsRadioRow("Taskbar entry with a window", QString("Beside the other windows."), false,
                                     [&] { ++picked; });
    layout->addWidget(row);
    page.resize(480, 120);
    page.show();
    QCoreApplication::processEvents();
    const auto centre = [&] {
        const QImage image = row->symbol()->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    ASSERT_FALSE(row->symbol()->pixmap().isNull());
    EXPECT_EQ(centre().alpha(), 0) << "an empty ring";
    const QColor quiet = row->symbolInk();
    row->setSelected(true);
    EXPECT_GT(centre().alpha(), 200) << "a filled ring";
    EXPECT_EQ(row->symbolInk(), Painting::resolve(ColorToken::brandGraphic, ViewEnvironment{}));
    EXPECT_LT(quiet.alphaF(), 0.5) << "the unselected ring is in the tertiary ink";
    EXPECT_EQ(row->symbol()->geometry().top() + row->symbol()->contentsMargins().top(),
              row->layout()->contentsMargins().top() + 1)
        << "at the top, one point down";

    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() - 4, row->height() / 2));
    EXPECT_EQ(picked, 1);
}

// The status row's detail follows the environment's contrast as its value
// does.
TEST(SettingsKit, AStatusDetailFollowsTheContrast) {
    testing::ensureApplication();
    SettingsStatusRow row("Input monitoring", "Off", false, QString("Needed to hear the trigger."), std::nullopt, {});
    ASSERT_TRUE(row.detail());
    ViewEnvironment contrast;
    contrast.increaseContrast = true;
    const double before = row.detail()->style().inkOpacity;
    row.setEnvironment(contrast);
    EXPECT_EQ(row.detail()->style().inkOpacity, row.valueText()->style().inkOpacity);
    EXPECT_NE(row.detail()->style().inkOpacity, before);
}

// A destructive command's title is drawn red, in the appearance's own red;
// an ordinary one's is not, and a disabled destructive one dims as any
// other button does.
TEST(SettingsKit, ADestructiveButtonIsDrawnRed) {
    testing::ensureApplication();
    const auto hasRed = [](QWidget& button, ColorScheme scheme) {
        ViewEnvironment environment;
        environment.colorScheme = scheme;
        const QColor red = Painting::resolve(ColorToken::systemRed, environment);
        const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - red.red()) <= 12 && std::abs(c.green() - red.green()) <= 12 &&
                    std::abs(c.blue() - red.blue()) <= 12)
                    return true;
            }
        return false;
    };
    SettingsButtonRow erase("Erase all dictations", std::nullopt, "Erase\u2026", SettingsButtonRole::destructive, {});
    SettingsButtonRow open("Licences", std::nullopt, "Show\u2026", std::nullopt, {});
    for (SettingsButtonRow* row : {&erase, &open}) row->button()->resize(row->button()->sizeHint());
    EXPECT_TRUE(hasRed(*erase.button(), ColorScheme::light));
    EXPECT_FALSE(hasRed(*open.button(), ColorScheme::light));
    EXPECT_EQ(erase.button()->accessibleName(), "Erase all dictations: Erase\u2026");

    ViewEnvironment dark;
    dark.colorScheme = ColorScheme::dark;
    erase.setEnvironment(dark);
    open.setEnvironment(dark);
    EXPECT_TRUE(hasRed(*erase.button(), ColorScheme::dark));
    EXPECT_FALSE(hasRed(*erase.button(), ColorScheme::light)) << "the light appearance's red in the dark";
    EXPECT_FALSE(hasRed(*open.button(), ColorScheme::dark));

    erase.setEnabled(false);
    EXPECT_EQ(erase.button()->palette().color(QPalette::Disabled, QPalette::ButtonText),
              open.button()->palette().color(QPalette::Disabled, QPalette::ButtonText));
}

// A note is one element, named by its text; its symbol, also one given
// later, is not read, and its text is not met a second time.
TEST(SettingsKit, ANoteIsReadOnceAndItsSymbolNot) {
    testing::ensureApplication();
    QWidget box;
    auto* layout = new QVBoxLayout(&box);
    auto* marked = new SettingsNoteRow("Nothing is sent anywhere.", "info.circle");
    auto* plain = new SettingsNoteRow("Nothing yet.");
    layout->addWidget(marked);
    layout->addWidget(plain);
    plain->setSymbol("exclamationmark.triangle");
    plain->setText("Moved.");
    box.show();
    for (SettingsNoteRow* row : {marked, plain}) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(row);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->role(), QAccessible::StaticText);
        EXPECT_EQ(read->childCount(), 0);
        ASSERT_NE(row->symbol(), nullptr);
        EXPECT_TRUE(isHiddenFromAccessibility(*row->symbol()));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(marked)->text(QAccessible::Name), "Nothing is sent anywhere.");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(plain)->text(QAccessible::Name), "Moved.");
    std::vector<QObject*> met;
    for (QObject* element : testing::accessibleElements(&box))
        if (element != &box) met.push_back(element);
    EXPECT_EQ(met, (std::vector<QObject*>{marked, plain}));
}

// The small heading above a box is a heading to a screen reader, named by
// its text.
TEST(SettingsKit, AGroupLabelIsAHeading) {
    testing::ensureApplication();
    SettingsGroupLabel label("Show Quillotte as");
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label.text());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::Heading);
    EXPECT_EQ(read->text(QAccessible::Name), "Show Quillotte as");
}

} // namespace
} // namespace quillotte
