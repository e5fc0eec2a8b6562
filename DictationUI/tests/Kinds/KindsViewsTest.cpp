// The kind marks, the Kinds page, the custom kind editor, the Rules page and
// the rule editor, rendered offscreen over in-memory services. With
// QUILLOTTE_SCREENSHOT_DIR set, the renders are kept as the screenshots in
// docs/.
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kinds/CustomKindEditorSheet.h"
#include "DictationUI/Kinds/EyebrowActionLabel.h"
#include "DictationUI/Kinds/KindMarkImage.h"
#include "DictationUI/Kinds/KindMarkMenuLabel.h"
#include "DictationUI/Kinds/KindMarkPainter.h"
#include "DictationUI/Kinds/KindMarkView.h"
#include "DictationUI/Kinds/KindsPageView.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Rules/FixtureCleanupRulesService.h"
#include "DictationUI/Rules/RuleCards.h"
#include "DictationUI/Rules/RuleEditorSheet.h"
#include "DictationUI/Rules/RulesPageView.h"
#include "DictationUI/Rules/RulesStrings.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace quillotte {
namespace {

void keep(QWidget& widget, const std::string& name) {
    // The passes let layout and paint events settle, whether or not a screenshot is wanted, so a
    // test runs the same way in both cases.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        widget.grab().save(QString::fromUtf8(dir) + "/" + QString::fromStdString(name));
}

// The share of pixels of a square render that the mark covered.
double coverage(const KindMarkKind& kind, double side, bool emphasized) {
    // The side is cut to whole pixels here but the share is divided by the full side squared, so
    // pass a whole number; the callers use 48.
    const int pixels = static_cast<int>(side);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    KindMarkPainter::paint(painter, kind, QRectF(0, 0, side, side), {Qt::black, Qt::white, emphasized, false});
    // Ends the drawing before the pixels are read.
    painter.end();
    // Black ink on white counts once its grey falls below 128, so an antialiased edge pixel counts
    // only when the ink covers about half of it or more.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return double(dark) / (side * side);
}

TEST(KindMarkRender, LinesLettersAndBadgesAreDrawnInTheInk) {
    testing::ensureApplication();
    // The hash sign's upright line at x 9 of 24 is ink; the corner is not.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter lives in a scope of its own so that it has finished with the image before
        // the pixel checks.
        QPainter painter(&image);
        KindMarkPainter::paint(painter, KindMarkKind::category(AppCategory::workChat), QRectF(0, 0, 48, 48),
                               {QColor(200, 0, 0), Qt::white, false, false});
    }
    // The mark is drawn on a 24-unit grid and doubled here, so x 9 becomes 18; y 24 is half the
    // height.
    EXPECT_EQ(image.pixelColor(18, 24), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));

    // Two percent of 48 × 48 is about 46 pixels, enough to tell a drawn mark from an empty square.
    for (const KindMarkKind& kind : KindMarkKind::builtIns()) EXPECT_GT(coverage(kind, 48, false), 0.02);
    // At 24 points the two line widths checked below are 2.25 and 1.75, a ratio of about 1.29.
    // Asking for 1.15 leaves room for antialiasing and for places where lines meet.
    EXPECT_GT(coverage(KindMarkKind::category(AppCategory::email), 48, true),
              coverage(KindMarkKind::category(AppCategory::email), 48, false) * 1.15)
        << "bold text or more contrast draws thicker lines";
    EXPECT_GT(coverage(KindMarkKind::letter("recipes"), 48, false), 0.02);
    // An empty letter draws nothing at all, so the comparison with zero can be exact.
    EXPECT_EQ(coverage(KindMarkKind::letter(""), 48, false), 0);
    // The first character is taken before it is put in upper case: ß alone becomes SS, while the
    // whole word in upper case would have given a single S.
    EXPECT_EQ(KindMarkPainter::shownLetter("\u00DFtrasse"), QStringLiteral("SS"));
    EXPECT_EQ(KindMarkPainter::lineWidth(24, false), 1.75);
    EXPECT_EQ(KindMarkPainter::lineWidth(24, true), 2.25);
    // The badge's disc hides the lines under its corner.
    EXPECT_LT(coverage(KindMarkKind::borrowed(AppCategory::workChat, ""), 48, false),
              coverage(KindMarkKind::category(AppCategory::workChat), 48, false));
}

TEST(KindMarkRender, TheViewCrossFadesUnlessMotionIsReduced) {
    testing::ensureApplication();
    KindMarkView view(KindMarkKind::category(AppCategory::email), 20, DynamicColor::fixed(Rgba{0, 0, 0, 1}));
    EXPECT_EQ(view.size(), QSize(20, 20));
    view.setKind(KindMarkKind::category(AppCategory::prose));
    // Read right after the change, with no events processed in between, so the fade has at most
    // begun.
    EXPECT_LT(view.fadeProgress(), 1);
    ViewEnvironment still;
    still.reduceMotion = true;
    still.boldText = true;
    // The environment has to be in place before the next change of kind, which is then complete at
    // once. Bold text is set along with it and is what makes the view emphasized.
    view.setEnvironment(still);
    view.setKind(KindMarkKind::category(AppCategory::email));
    EXPECT_EQ(view.fadeProgress(), 1);
    EXPECT_TRUE(view.isEmphasized());
}

// Two pixels a point, whatever the screen: a 16-point mark is 32 × 32.
TEST(KindMarkRender, MenuImagesAreRenderedOncePerKeyAtTwoPixelsAPoint) {
    testing::ensureApplication();
    const Rgba tint{0.2, 0.3, 0.8, 1};
    // The counter is shared by the whole process and other tests may have raised it, so only the
    // difference from this value means anything.
    const std::size_t before = KindMarkImage::renderCountForTesting();
    auto first = KindMarkImage::image(KindMarkKind::letter("R"), 16, tint, ColorScheme::light);
    auto again = KindMarkImage::image(KindMarkKind::letter("R"), 16, tint, ColorScheme::light);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->size(), QSize(32, 32));
    EXPECT_EQ(first->devicePixelRatio(), 2);
    // The second request had the same kind, size, tint and scheme, so it was answered without
    // rendering.
    EXPECT_EQ(KindMarkImage::renderCountForTesting(), before + 1);
    KindMarkImage::image(KindMarkKind::letter("R"), 16, tint, ColorScheme::dark);
    auto larger = KindMarkImage::image(KindMarkKind::letter("R"), 20, tint, ColorScheme::light);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->size(), QSize(40, 40));
    // Scheme and size both belong to the key: the dark image and the 20-point one each add a
    // render to the first, which makes three.
    EXPECT_EQ(KindMarkImage::renderCountForTesting(), before + 3);
}

TEST(KindMarkMenuLabelMetrics, SizesAndChevron) {
    const auto standard = KindMarkMenuLabel::Metrics::standard();
    EXPECT_EQ(standard.width(), 67);
    EXPECT_EQ(KindMarkMenuLabel::Metrics::compact().width(), 60);
    EXPECT_EQ(standard.scaled(2), (KindMarkMenuLabel::Metrics{88, 48, 18, 24, 30, 14, 7}));
    // The width equals the sum of the five middle values, 48 + 18 + 24 + 30 + 14 = 134. The first
    // value and the last are heights and do not count.
    EXPECT_EQ(standard.scaled(2).width(), 134);
    auto other = standard;
    // The chevron's height does not change the width, so this shows that the comparison looks at
    // the fields and not just at the resulting size.
    other.chevronHeight = 4;
    EXPECT_NE(other, standard);
    const QPainterPath chevron = KindMarkMenuLabel::chevron(QRectF(0, 0, 7, 3.5));
    // One move and two lines make an open V: its tip is halfway along the bottom edge, and it ends
    // at the top right.
    ASSERT_EQ(chevron.elementCount(), 3);
    EXPECT_EQ(QPointF(chevron.elementAt(1)), QPointF(3.5, 3.5));
    EXPECT_EQ(QPointF(chevron.elementAt(2)), QPointF(7, 0));
    EXPECT_EQ(KindMarkMenuLabel::fillOpacity(ColorScheme::dark, true), 0.14);
    EXPECT_EQ(KindMarkMenuLabel::fillOpacity(ColorScheme::light, false), 0.06);

    // The capsule's ends are continuous curves: fuller towards the corners
    // than half circles, which leave (6, 6) of a 44-point-high capsule out.
    const QPainterPath capsule = KindMarkMenuLabel::capsule(67, 44);
    EXPECT_EQ(capsule.boundingRect(), QRectF(0, 0, 67, 44));
    // In a half circle of radius 22 the centre would be at (22, 22), and (6, 6) lies 16 × √2,
    // about 22.6, away from it, just outside. The next point, (61, 38), is its mirror image in the
    // opposite corner, as 67 - 6 and 44 - 6.
    EXPECT_TRUE(capsule.contains(QPointF(6, 6)));
    EXPECT_TRUE(capsule.contains(QPointF(61, 38)));
    // Closer to the corner the curve still cuts the point off, so the shape is no plain rectangle.
    EXPECT_FALSE(capsule.contains(QPointF(3, 3)));
    // Halfway up, the capsule reaches its full width, so a point half a unit from the edge is
    // inside.
    EXPECT_TRUE(capsule.contains(QPointF(0.5, 22)));
}

// The label shows no text: the chosen kind's name is what assistive
// technologies read as its value, and the pointer shows the help text when
// the menu gives one.
TEST(KindMarkMenuLabelText, TheKindsNameIsTheValueAndTheHelpTextTheTip) {
    testing::ensureApplication();
    std::string chosen = "Email";
    KindMarkMenuLabel::Source source;
    source.kind = [] { return KindMarkKind::category(AppCategory::email); };
    // Captured by reference, so that assigning to chosen below changes what the label reads next.
    source.name = [&chosen] { return chosen; };
    KindMarkMenuLabel label(source, "Next dictation", QStringLiteral("Choose what the next dictation is for."));
    // The hint passed to the constructor goes to assistive technologies and is not used as a tip.
    EXPECT_TRUE(label.toolTip().isEmpty());

    label.setHelpText("Which rules tidy up your next dictation.");
    EXPECT_EQ(label.toolTip(), "Which rules tidy up your next dictation.");
    chosen = "Documents";
    // The refresh picks up the new name, which must not take the place of the help text in the
    // tip.
    label.refresh();
    EXPECT_EQ(label.toolTip(), "Which rules tidy up your next dictation.");

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Next dictation");
    EXPECT_EQ(accessible->text(QAccessible::Description), "Choose what the next dictation is for.");
    EXPECT_EQ(accessible->text(QAccessible::Value), "Documents");
    EXPECT_TRUE(accessible->state().hasPopup);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // With the press action on offer, the menu can be opened without a pointer.
    EXPECT_TRUE(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

// Each row of the picker's menu draws its mark in the tint the row was
// built with, resolved for the label's appearance; a divider is a separator.
TEST(KindMarkMenuLabelRows, EachMarkIsDrawnInItsRowsTint) {
    testing::ensureApplication();
    // Each tint is the same in both schemes, so the result does not depend on the appearance the
    // label resolves it for.
    const DynamicColor red{Rgba{1, 0, 0, 1}, Rgba{1, 0, 0, 1}};
    const DynamicColor blue{Rgba{0, 0, 1, 1}, Rgba{0, 0, 1, 1}};
    KindMarkMenuLabel::Source source;
    source.kind = [] { return KindMarkKind::category(AppCategory::email); };
    source.name = [] { return std::string("Email"); };
    // The middle row has no kind and its last field set, which makes it the divider. The tints are
    // captured by value, so the function can be called at any later time.
    source.rows = [red, blue] {
        return std::vector<KindMarkMenuRow>{{KindMarkKind::category(AppCategory::email), "Email", red},
                                            {std::nullopt, "", {}, true},
                                            {KindMarkKind::letter("Q"), "Quotes", blue}};
    };
    KindMarkMenuLabel label(source, "Next dictation", std::nullopt);
    // The click builds the menu as a child of the label and returns while it is open, so the test
    // can look at its actions and has to close it at the end.
    label.click();
    auto* menu = label.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    // The strongest-inked pixel of an icon tells the colour it was drawn in.
    auto ink = [](const QAction* action) {
        const QImage image = action->icon().pixmap(32, 32).toImage();
        // Starts fully transparent, so an icon without any ink would give alpha 0 and fail the
        // colour checks below.
        QColor strongest(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > strongest.alpha()) strongest = image.pixelColor(x, y);
        return strongest;
    };
    const QColor first = ink(actions[0]);
    const QColor third = ink(actions[2]);
    // Pure red and pure blue would give 255 and 0; the limits of 200 and 60 allow for rounding
    // where the strongest pixel is not fully opaque.
    EXPECT_GT(first.red(), 200);
    EXPECT_LT(first.blue(), 60);
    EXPECT_GT(third.blue(), 200);
    EXPECT_LT(third.red(), 60);
    menu->close();
}

// The mark in the picker label cross-fades to a newly chosen kind like any
// kind mark, and changes at once under reduced motion.
TEST(KindMarkMenuLabelMotion, ANewKindCrossFadesUnlessMotionIsReduced) {
    testing::ensureApplication();
    KindMarkKind chosen = KindMarkKind::category(AppCategory::email);
    KindMarkMenuLabel::Source source;
    // Reads chosen through a reference, so the label sees a new kind only when refresh() asks
    // again.
    source.kind = [&] { return chosen; };
    KindMarkMenuLabel label(source, "Next dictation", std::nullopt);
    EXPECT_EQ(label.kind(), KindMarkKind::category(AppCategory::email));
    // A new label starts with its mark fully shown; there is no earlier kind to fade from.
    EXPECT_EQ(label.fadeProgress(), 1);

    label.refresh();
    EXPECT_EQ(label.fadeProgress(), 1) << "the same kind again does not fade";
    chosen = KindMarkKind::category(AppCategory::prose);
    label.refresh();
    EXPECT_EQ(label.kind(), chosen);
    // Checked before any events run, while the fade can have only just begun.
    EXPECT_LT(label.fadeProgress(), 1);

    ViewEnvironment still;
    still.reduceMotion = true;
    // The fade started above is still under way here. Turning reduced motion on has to finish it
    // at once and not only affect later changes.
    label.setEnvironment(still);
    EXPECT_EQ(label.fadeProgress(), 1);
    chosen = KindMarkKind::letter("T");
    label.refresh();
    EXPECT_EQ(label.kind(), chosen);
    EXPECT_EQ(label.fadeProgress(), 1);
}

// A screen reader reads one element: the label, then the chosen kind's name
// as the value, then the hint (an empty one when none is given); the name
// follows the choice and is never drawn.
TEST(KindMarkMenuLabelAccessibility, TheKindsNameIsTheValue) {
    testing::ensureApplication();
    std::string name = "Normal rules";
    KindMarkMenuLabel::Source source;
    source.kind = [] { return KindMarkKind::normalRules(); };
    source.name = [&] { return name; };
    KindMarkMenuLabel label(source, "Next dictation", QString("Choose what the next dictation is for."));
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), "Next dictation");
    EXPECT_EQ(element->text(QAccessible::Value), "Normal rules");
    EXPECT_EQ(element->text(QAccessible::Description), "Choose what the next dictation is for.");
    // The mark and the chevron are parts of the drawing and must not turn up as elements of their
    // own.
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_TRUE(label.toolTip().isEmpty()) << "the name is never drawn";
    name = "Letter";
    label.refresh();
    // The interface fetched before the change is used again: the value is read from the label each
    // time and is not kept from the first query.
    EXPECT_EQ(element->text(QAccessible::Value), "Letter");

    KindMarkMenuLabel unhinted(source, "Next dictation", std::nullopt);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&unhinted)->text(QAccessible::Description), "");
}

// Keeps the kinds in memory for the view tests. A save appends a record, so the tests save only
// new kinds through it.
class MemoryKinds final : public CustomKindsStore {
public:
    std::vector<CustomKindRecord> stored;
    Task<std::optional<std::vector<CustomKindRecord>>> customKinds() override {
        return ready(std::optional<std::vector<CustomKindRecord>>(stored));
    }
    Task<std::optional<std::string>> saveCustomKind(CustomKindDraft draft) override {
        CustomKindRecord record;
        record.identifier = draft.identifier.value_or(Uuid::random());
        record.name = draft.name;
        // The category is stored under its case name, with an empty string for none; the editor
        // test reads this field back to see which mark was chosen.
        record.markCategoryRawValue = draft.markCategory ? std::string(caseName(*draft.markCategory)) : "";
        record.initialLetter = draft.initialLetter;
        record.rules = draft.rules;
        record.isEnabled = true;
        stored.push_back(record);
        // An empty optional means that the save went through, as there is no refusal text to show.
        return ready(std::optional<std::string>());
    }
    Task<bool> deleteCustomKind(Uuid identifier) override {
        // True only if a record with that identifier was there to erase.
        return ready(std::erase_if(stored, [&](const auto& r) { return r.identifier == identifier; }) > 0);
    }

private:
    template <class T>
    static Task<T> ready(T value) {
        // The value sits in the coroutine frame as a by-value parameter, so it outlives the
        // caller's temporary.
        co_return value;
    }
};

// Follows one kind through the page: the view loads two stored kinds, the editor adds a third, and
// a row's Delete button takes one away. After each step the scheduler is drained first, so that
// the store has answered, and then the Qt events, so that the widgets have followed.
TEST(KindsPageRender, BuiltInAndOwnKindsAndTheEditor) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto store = std::make_shared<MemoryKinds>();
    store->stored.push_back(
        CustomKindRecord{Uuid::random(), "Recipes", "email", "r", {"Use metric units."}, 0, true, Date{1}, Date{1}});
    // This kind has neither category nor letter, so its mark comes from its name; the one before
    // has both and gets a borrowed mark.
    store->stored.push_back(CustomKindRecord{Uuid::random(), "Travel notes", "", "", {}, 1, true, Date{1}, Date{1}});
    auto model = KindsPageModel::make(store, {});
    KindsPageView view(model, scheduler.main());
    view.resize(900, 900);
    view.show();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    // Normal rules and the six categories.
    EXPECT_EQ(view.builtInRows()->rowCount(), 7);
    ASSERT_TRUE(view.ownRows());
    EXPECT_EQ(view.ownRows()->rowCount(), 2);
    EXPECT_TRUE(view.makeKindButton()->isEnabled());
    keep(view, "kinds-page.png");

    // The page watches the model, so opening the editor there is enough for the sheet to appear in
    // the view.
    model->makeKind();
    QApplication::processEvents();
    ASSERT_TRUE(view.editor());
    CustomKindEditorSheet& editor = *view.editor();
    EXPECT_FALSE(editor.saveButton()->isEnabled()) << "no name yet";
    editor.nameField()->setText("Letters home");
    editor.markChooser()->setCurrentIndex(3); // personal messages
    // The two lines differ only in case and so count as duplicates.
    editor.rulesBox()->setPlainText("Sign off with love.\r\nsign off with love.");
    // The name is filled in by now, so it is the rule problem that keeps the button off.
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    EXPECT_EQ(editor.problemText()->text(), QStringLiteral("You already have that rule."));
    keep(editor, "custom-kind-editor-problem.png");
    editor.rulesBox()->setPlainText("Sign off with love.\r\nKeep the nicknames I use.");
    EXPECT_TRUE(editor.saveButton()->isEnabled());
    // The rules are written on the faint rounded box, 8 points in, with no frame of their own.
    editor.show();
    QApplication::processEvents();
    auto* box = editor.findChild<EditorialRows*>("rulesBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(editor.rulesBox()->frameShape(), QFrame::NoFrame);
    // The field's place is translated to the box's coordinates, as the two need not be parent and
    // direct child.
    const QRect inBox(editor.rulesBox()->mapTo(box, QPoint(0, 0)), editor.rulesBox()->size());
    EXPECT_EQ(inBox.left(), 8);
    EXPECT_EQ(inBox.top(), 8);
    // QRect::right() is the last column inside, one less than left plus width. In a box 400 wide,
    // a field 384 wide at 8 has right() 391, and 400 - 391 - 1 gives 8.
    EXPECT_EQ(box->width() - inBox.right() - 1, 8);
    // The note under the box stands 16 points in from the box's edge.
    for (QWidget* w : editor.findChildren<QWidget*>()) {
        auto* t = dynamic_cast<TextBlock*>(w);
        // The note is recognised by how it starts; the other text blocks of the sheet are passed
        // over.
        if (!t || !t->text().startsWith("One rule to a line")) continue;
        EXPECT_EQ(t->mapTo(&editor, QPoint(0, 0)).x() - box->mapTo(&editor, QPoint(0, 0)).x(), 16);
    }
    keep(editor, "custom-kind-editor.png");
    // The click hands the draft on, but nothing is stored until the scheduler has run.
    editor.saveButton()->click();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    ASSERT_EQ(store->stored.size(), 3u);
    // Index 3 in the chooser counts the letter option as 0, so it is the third category.
    EXPECT_EQ(store->stored.back().markCategoryRawValue, "personalChat");
    EXPECT_EQ(store->stored.back().rules,
              (std::vector<std::string>{"Sign off with love.", "Keep the nicknames I use."}));
    // The rows follow the store without a manual reload, since the save makes the model read the
    // list again.
    EXPECT_EQ(view.ownRows()->rowCount(), 3);

    // Delete removes the kind at once, with no question in between.
    QAbstractButton* remove = nullptr;
    // Each row has a button named Delete, so the right one is found through the row whose title is
    // Recipes.
    for (QWidget* child : view.ownRows()->findChildren<QWidget*>())
        if (auto* row = dynamic_cast<EditorialRow*>(child);
            row && row->titleText()->text() == QStringLiteral("Recipes"))
            for (QAbstractButton* button : row->findChildren<QAbstractButton*>())
                if (button->accessibleName() == QStringLiteral("Delete")) remove = button;
    ASSERT_TRUE(remove);
    remove->click();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    EXPECT_TRUE(view.findChildren<QMessageBox*>().isEmpty()) << "no question is asked";
    ASSERT_EQ(store->stored.size(), 2u);
    EXPECT_EQ(store->stored.front().name, "Travel notes");
    // Asked for again, because the rows seen earlier may have been replaced when the list changed.
    ASSERT_TRUE(view.ownRows());
    EXPECT_EQ(view.ownRows()->rowCount(), 2);
}

// Only Ctrl+Return saves and only Escape cancels: a plain Return in the
// name field keeps the sheet and what was typed. A refused rule is worded
// in the system red of the appearance.
TEST(KindsPageRender, TheEditorSavesOnCtrlReturnAndKeepsItsEditsOnAPlainReturn) {
    testing::ensureApplication();
    std::vector<CustomKindDraft> saved;
    // Each draft the sheet hands over is appended, so the size of the list counts the saves.
    CustomKindEditorSheet editor(CustomKindDraft{}, [&](CustomKindDraft draft) { saved.push_back(std::move(draft)); });
    editor.show();
    // Keyboard focus and window shortcuts need an active window, and a test cannot rely on the
    // platform to activate this one.
    QApplication::setActiveWindow(&editor);
    QApplication::processEvents();
    editor.nameField()->setFocus();
    QTest::keyClicks(editor.nameField(), "Letters");
    QTest::keyClick(editor.nameField(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(editor.isVisible()) << "a plain Return closes nothing";
    // Both halves matter: the sheet stays open and no draft has been handed over.
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(editor.nameField()->text(), "Letters");
    QTest::keyClick(editor.nameField(), Qt::Key_Return, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(editor.isVisible());
    ASSERT_EQ(saved.size(), 1u);
    // The draft holds exactly what was typed, so neither the plain Return nor the shortcut put
    // anything into the name.
    EXPECT_EQ(saved.front().name, "Letters");

    CustomKindEditorSheet cancelled(CustomKindDraft{},
                                    [&](CustomKindDraft draft) { saved.push_back(std::move(draft)); });
    cancelled.show();
    QApplication::setActiveWindow(&cancelled);
    cancelled.nameField()->setFocus();
    QTest::keyClicks(cancelled.nameField(), "Travel");
    QTest::keyClick(cancelled.nameField(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(cancelled.isVisible());
    // The one draft is still that of the first sheet.
    EXPECT_EQ(saved.size(), 1u) << "Escape hands nothing back";

    // Escape only hid this sheet. The object still exists, so it can be used to raise a duplicate
    // and look at the colour of the message.
    cancelled.rulesBox()->setPlainText("Keep it short.\nkeep it short.");
    ASSERT_FALSE(cancelled.problemText()->text().isEmpty());
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewEnvironment environment;
        environment.colorScheme = scheme;
        cancelled.setEnvironment(environment);
        // The expected colour comes from the same token and environment as the sheet's. The
        // comparison with Qt::red makes sure that the token does not simply stand for plain red.
        const QColor red = Painting::resolve(ColorToken::systemRed, environment);
        EXPECT_EQ(cancelled.problemText()->color(), red);
        EXPECT_NE(red, QColor(Qt::red));
    }
    ViewEnvironment dark;
    dark.colorScheme = ColorScheme::dark;
    // If both appearances gave the same red, the loop above could not show that the text follows
    // the scheme.
    EXPECT_NE(Painting::resolve(ColorToken::systemRed, dark), Painting::resolve(ColorToken::systemRed, {}));
}

// The own kinds are drawn anew when a save comes back from the store, and
// the user may be pressing another row's button by then: the redraw waits.
TEST(KindsPageRender, ASaveThatComesBackWhileAButtonIsDownKeepsItsClick) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto store = std::make_shared<MemoryKinds>();
    // The view needs one row already on screen, since it is that row's button that is held down.
    store->stored.push_back(CustomKindRecord{Uuid::random(), "Recipes", "", "", {}, 0, true, Date{1}, Date{1}});
    auto model = KindsPageModel::make(store, {});
    KindsPageView view(model, scheduler.main());
    view.resize(900, 900);
    view.show();
    scheduler.runUntilIdle();
    QApplication::processEvents();

    CustomKindDraft travel;
    travel.name = "Travel notes";
    // The save is started but the scheduler is not drained yet, so the store's answer arrives only
    // after the button has been pressed.
    spawnDetached(scheduler.main(), model->save(travel));
    // A QPointer becomes null when its widget is deleted, so the check after the redraw can tell a
    // replaced button from a kept one without touching a dead object.
    QPointer<QAbstractButton> edit;
    for (QAbstractButton* button : view.ownRows()->findChildren<QAbstractButton*>())
        if (button->accessibleName() == QStringLiteral("Edit")) edit = button;
    ASSERT_TRUE(edit);
    QTest::mousePress(edit, Qt::LeftButton);
    // The save comes back here, between press and release. Replacing the rows now would delete the
    // button under the pointer, and the release would click nothing.
    scheduler.runUntilIdle();
    QApplication::processEvents();
    ASSERT_TRUE(edit && edit->isVisibleTo(&view)) << "drawn anew under the pressed button";
    // Press and release reach the same button, which makes a click and opens the editor for
    // Recipes.
    QTest::mouseRelease(edit, Qt::LeftButton);
    EXPECT_TRUE(view.editor()) << "the click was lost";
    // The postponed redraw comes through the event loop at some point after the release, so the
    // test waits up to two seconds for the second row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ownRows() && view.ownRows()->rowCount() == 2; }, 2000))
        << "the page did not follow the save once the button was up";
}

// The left edge of the ink drawn inside `part`, in the view's image; -1 when
// nothing is drawn there.
int inkLeft(const QImage& image, const QWidget& view, const QWidget& part) {
    // Widget coordinates are used directly as image pixels, which fits an image with one pixel to
    // a point.
    const QRect area(part.mapTo(&view, QPoint(0, 0)), part.size());
    // The ground is sampled one pixel to the left of the part, or in column 0 when the part starts
    // at the image's edge.
    const QColor ground = image.pixelColor(area.left() > 0 ? area.left() - 1 : 0, area.top());
    // Columns form the outer loop, so the first hit is the leftmost ink. Both ranges are cut to
    // the image, because a part may reach beyond what was drawn.
    for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
        for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y) {
            const QColor c = image.pixelColor(x, y);
            // The three channel differences have to add up to more than 90, so a faint edge does
            // not count: 30 in each channel gives exactly 90 and is passed over.
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue()) >
                90)
                return x;
        }
    return -1;
}

// With no kinds made, the line that says so stands under its heading's
// first letter, as the Make a kind button does.
// The marks beside the kinds are drawings: a screen reader meets the kinds
// by their names in the rows, never a mark.
TEST(KindsPageRender, TheKindMarksAreNoElementsAndTheRowsNameTheKinds) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto store = std::make_shared<MemoryKinds>();
    store->stored.push_back(
        CustomKindRecord{Uuid::random(), "Recipes", "email", "r", {"Use metric units."}, 0, true, Date{1}, Date{1}});
    auto model = KindsPageModel::make(store, {});
    KindsPageView view(model, scheduler.main());
    view.resize(900, 900);
    view.show();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    std::vector<QWidget*> marks;
    for (QWidget* child : view.findChildren<QWidget*>())
        if (dynamic_cast<KindMarkView*>(child)) marks.push_back(child);
    ASSERT_GE(marks.size(), 8u) << "seven built-in kinds and one of the user's";
    const std::vector<QObject*> elements = testing::accessibleElements(&view);
    // The marks are widgets like any other, so each one has to be left out of the element list
    // explicitly; a count of 0 shows that it is.
    for (QWidget* mark : marks) EXPECT_EQ(std::count(elements.begin(), elements.end(), mark), 0);
    bool named = false;
    // A row's name may say more than the kind's name, so it only has to contain it.
    for (QObject* element : elements)
        named |= QAccessible::queryAccessibleInterface(element)->text(QAccessible::Name).contains("Recipes");
    EXPECT_TRUE(named) << "the user's kind is still read by its name";
}

TEST(KindsPageRender, TheEmptyLineStandsUnderItsHeading) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    // A store with no records is what brings up the empty line; with no store at all, making kinds
    // would be off.
    KindsPageView view(KindsPageModel::make(std::make_shared<MemoryKinds>(), {}), scheduler.main());
    view.resize(900, 900);
    view.show();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    ASSERT_TRUE(view.emptyText());
    const SettingsGroupLabel* heading = nullptr;
    // The label has no meta-object of its own, so findChildren cannot tell it.
    for (const QWidget* child : view.findChildren<QWidget*>())
        if (const auto* label = dynamic_cast<const SettingsGroupLabel*>(child);
            label && label->text()->text() == QStringLiteral("Kinds you made"))
            heading = label;
    ASSERT_TRUE(heading);
    // The left edges are compared in the drawn pixels, because a widget can start well before the
    // ink of its text does.
    const QImage image = view.grab().toImage();
    const int headingLeft = inkLeft(image, view, *heading->text());
    const int emptyLeft = inkLeft(image, view, *view.emptyText());
    // -1 means that no ink was found. Without these two checks, a pair of blank texts would count
    // as aligned.
    ASSERT_GE(headingLeft, 0);
    ASSERT_GE(emptyLeft, 0);
    // First letters leave slightly different gaps at their left, so two pixels of difference are
    // accepted. The button is measured by its own edge instead of its ink and gets three.
    EXPECT_NEAR(emptyLeft, headingLeft, 2);
    EXPECT_NEAR(view.makeKindButton()->mapTo(&view, QPoint(0, 0)).x(), headingLeft, 3);
}

TEST(KindsPageRender, WithoutAStoreMakingAKindIsOff) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    // The page must build and load without a store; the button being off is the only sign checked
    // here.
    KindsPageView view(KindsPageModel::make(nullptr, {}), scheduler.main());
    view.resize(900, 700);
    view.show();
    scheduler.runUntilIdle();
    EXPECT_FALSE(view.makeKindButton()->isEnabled());
}

// Walks the page through its whole cycle against an in-memory service: loading, switching a
// built-in rule off, adding an own rule in the editor and deleting another. Results are read from
// the service's tables as well as from the widgets, so a change that shows on the page but never
// arrives at the service fails too.
TEST(RulesPageRender, CardsSwitchesAndTheEditor) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    const CustomKindRules recipes{Uuid::random(), "Recipes", AppCategory::email, "R", {"Use metric units."}};
    // The first table lists the switched-off built-in rules by subject, the second the own rules.
    // Email starts with one own rule, which the duplicate check and the deletion further down rely
    // on.
    auto service = std::make_shared<FixtureCleanupRulesService>(
        std::map<std::string, std::set<std::string>>{},
        std::map<std::string, std::vector<OwnRuleEntry>>{{"email", {{Uuid::random(), "Sign my emails as Anna."}}}},
        std::vector<CustomKindRules>{recipes});
    RulesPageHeader header;
    header.title = [] { return std::string("Recipes"); };
    header.engineReadsRules = [] { return false; };
    // The page gets a function that makes the model, not the model itself, and has one to show
    // only when the load has ended.
    RulesPageView view([service] { return RulesModel::make(service); }, header, scheduler.main());
    view.resize(1000, 900);
    view.show();
    // The scheduler has not been drained, so the load cannot have finished at this point.
    EXPECT_TRUE(view.progress()->isVisibleTo(&view)) << "the indicator stands until the load ends";
    scheduler.runUntilIdle();
    QApplication::processEvents();
    ASSERT_TRUE(view.model());
    EXPECT_FALSE(view.progress()->isVisibleTo(&view));
    keep(view, "rules-page.png");

    // Switching a built-in rule off reaches the service and shows the restore button.
    QList<QCheckBox*> switches = view.page()->findChildren<QCheckBox*>();
    ASSERT_FALSE(switches.empty());
    switches.front()->click();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    // The first switch belongs to the normal rules. at() throws if the subject has no entry, so a
    // write filed under another subject does not go unnoticed.
    EXPECT_FALSE(service->disabledTable().at("normalRules").empty());
    // Other cards may hold a hidden button with the same text, so it counts only when it is
    // visible.
    bool restore = false;
    for (QPushButton* b : view.page()->findChildren<QPushButton*>())
        restore |= b->text() == QStringLiteral("Restore built-in rules") && b->isVisibleTo(&view);
    EXPECT_TRUE(restore);

    // No existing rule is named, so the editor adds a new one instead of rewriting.
    view.openEditor({CleanupRuleSubject::category(AppCategory::email), std::nullopt});
    ASSERT_TRUE(view.editor());
    RuleEditorSheet& editor = *view.editor();
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    // Differs from the stored email rule only in case, which makes it a duplicate.
    editor.field()->setPlainText("SIGN MY EMAILS AS ANNA.");
    EXPECT_EQ(editor.problem(), CleanupRuleBook::RuleProblem::duplicate);
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    // Blanks alone count as an empty rule, not as text.
    editor.field()->setPlainText("   ");
    EXPECT_EQ(editor.problem(), CleanupRuleBook::RuleProblem::empty);
    // The blanks on both sides are there to be trimmed: the service receives the bare sentence, as
    // checked below.
    editor.field()->setPlainText("  Never write Dear Sir.  ");
    EXPECT_TRUE(editor.saveButton()->isEnabled());
    keep(editor, "rule-editor.png");
    // In this sheet a plain Return saves, unlike in the kind editor. sendEvent delivers at once
    // and does not take ownership, so the event can live on the stack.
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor.field(), &ret);
    scheduler.runUntilIdle();
    QApplication::processEvents();
    // A new rule goes to the end of its subject's list, which is why the entry at the front is
    // still the one from the fixture.
    EXPECT_EQ(service->ownTable().at("email").back().text, "Never write Dear Sir.");
    EXPECT_FALSE(view.editor());

    // Delete removes an own rule at once, with no question in between, and
    // only that rule.
    const std::vector<OwnRuleEntry> before = service->ownTable().at("email");
    ASSERT_EQ(before.size(), 2u);
    const OwnRuleEntry anna = before.front();
    OwnRuleRow* row = nullptr;
    // Not findChildren<OwnRuleRow*>: the row has no meta-object of its own,
    // so that would hand back every widget.
    for (QWidget* w : view.page()->findChildren<QWidget*>())
        if (auto* r = dynamic_cast<OwnRuleRow*>(w); r && r->entry() == anna) row = r;
    ASSERT_TRUE(row);
    row->deleteButton()->click();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    EXPECT_TRUE(view.findChildren<QMessageBox*>().isEmpty()) << "no question is asked";
    // What is left is the rule typed into the editor, unchanged and under the same identifier.
    EXPECT_EQ(service->ownTable().at("email"), std::vector<OwnRuleEntry>{before.back()});
    // Widgets given to deleteLater() stay in the tree until this event is delivered, and
    // processEvents() does not do that here. Without this line the search below could still find
    // the old row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the old cards' rows
    bool shown = false;
    for (QWidget* w : view.page()->findChildren<QWidget*>())
        if (auto* r = dynamic_cast<OwnRuleRow*>(w); r && r->entry() == anna) shown = true;
    EXPECT_FALSE(shown) << "the deleted rule's row is gone";
}

// The header's next-dictation control says what it is for when the pointer
// rests on it.
TEST(RulesPageRender, TheNextDictationControlCarriesItsHelpText) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto service = std::make_shared<FixtureCleanupRulesService>(std::map<std::string, std::set<std::string>>{},
                                                                std::map<std::string, std::vector<OwnRuleEntry>>{},
                                                                std::vector<CustomKindRules>{});
    RulesPageHeader header;
    header.title = [] { return std::string("Email"); };
    header.engineReadsRules = [] { return true; };
    KindMarkMenuLabel::Source menu;
    menu.kind = [] { return KindMarkKind::category(AppCategory::email); };
    menu.name = [] { return std::string("Email"); };
    // Setting the menu is what gives the header its control; nothing here sets a help text, so the
    // one checked below comes from the page.
    header.kindMenu = menu;
    RulesPageView view([service] { return RulesModel::make(service); }, header, scheduler.main());
    view.show();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    const QList<KindMarkMenuLabel*> labels = view.findChildren<KindMarkMenuLabel*>();
    // Only the header carries such a control, so the first one found is the right one.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->toolTip(), "Which rules tidy up your next dictation.");
    EXPECT_EQ(labels.front()->accessibleName(), "Next dictation");
    EXPECT_EQ(labels.front()->metrics(), KindMarkMenuLabel::Metrics::standard());
}

// The note that the rules are not read comes and goes with the clean-up
// engine while the page stays on screen (the settings box lies over it).
TEST(RulesPageRender, TheNotReadNoteFollowsTheEngineWhileShown) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto service = std::make_shared<FixtureCleanupRulesService>(std::map<std::string, std::set<std::string>>{},
                                                                std::map<std::string, std::vector<OwnRuleEntry>>{},
                                                                std::vector<CustomKindRules>{});
    // Declared before the view, so that it outlives the page that watches it.
    Observable<std::string> engine(std::string("apple.on-device"));
    RulesPageHeader header;
    // Only the value "rule-based" means that the rules are not read; both other values used below
    // count as reading them.
    header.engineReadsRules = [&engine] { return engine.get() != "rule-based"; };
    header.watch = [&engine](std::function<void()> changed) {
        // The page gets no value with the signal, only word that something changed, and has to ask
        // engineReadsRules again. The subscription is returned to the page.
        return engine.subscribe([changed = std::move(changed)](const std::string&) { changed(); });
    };
    RulesPageView view([service] { return RulesModel::make(service); }, header, scheduler.main());
    view.show();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    TextBlock* note = nullptr;
    // The note exists even while it is hidden, so it is looked up by its text and afterwards only
    // its visibility is compared.
    for (QWidget* w : view.findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(w);
            block && block->text() == QString::fromUtf8(RulesStrings::notReadNote.data()))
            note = block;
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisibleTo(&view));
    engine.set("rule-based");
    // No events or scheduler work run between the change and the check, so the page has to follow
    // within the notification itself.
    EXPECT_TRUE(note->isVisibleTo(&view));
    engine.set("apple.private-cloud");
    EXPECT_FALSE(note->isVisibleTo(&view));
}

// Edit and Delete of an own rule are reachable without a pointer: the row
// is one element read by its rule, with the two as its actions; the add
// row's button carries the plus symbol beside its title.
TEST(RulesPageRender, AnOwnRuleOffersEditAndDeleteAsActions) {
    testing::ensureApplication();
    int edits = 0, deletes = 0;
    OwnRuleRow row(
        {Uuid::random(), "Sign my emails as Anna."}, [&] { ++edits; }, [&] { ++deletes; });
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(QAccessible::Name), "Sign my emails as Anna.");
    // The rule's text and the two buttons are not listed as children; what they offer is reached
    // through the row's name and actions.
    EXPECT_EQ(element->childCount(), 0);
    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_EQ(element->actionInterface()->actionNames(), (QStringList{"Edit", "Delete"}));
    // The actions work while the buttons are hidden, so they do not depend on the pointer.
    EXPECT_FALSE(row.editButton()->isVisibleTo(&row)) << "no buttons until the pointer is over the row";
    element->actionInterface()->doAction("Edit");
    // doAction() calls the callback before it returns, so the counters can be compared straight
    // away.
    EXPECT_EQ(edits, 1);
    element->actionInterface()->doAction("Delete");
    EXPECT_EQ(deletes, 1);

    RuleAddRow add({}, false);
    EXPECT_EQ(add.button()->text(), "Add a rule");
    EXPECT_FALSE(add.button()->icon().isNull());
}

// The row controls are set in the system font at 13 points; a kind's
// sentences stand in their rows with no padding of their own; the
// no-own-rules text is inset 16 points on its leading side only, the order
// note on both.
TEST(RulesPageRender, RuleCardTextsStandWhereTheirInsetsPutThem) {
    testing::ensureApplication();
    // Empty callbacks are enough, as this test looks only at fonts and places and never clicks.
    OwnRuleRow row({Uuid::random(), "Sign my emails as Anna."}, {}, {});
    RuleAddRow add({}, false);
    for (QPushButton* button : {row.editButton(), row.deleteButton(), add.button()})
        EXPECT_EQ(button->font(), Fonts::systemFont(13)) << button->text().toStdString();

    // Edit and Delete are there only under the pointer: without it, a rule
    // that wraps has the row's width but the 16-point insets, the 16-point
    // spacing and the 8-point spacer.
    QWidget frame;
    // The frame becomes the row's parent and deletes it. The text is long on purpose: only a rule
    // that wraps fills the whole width it is given.
    auto* own = new OwnRuleRow({Uuid::random(), "Keep the nicknames I use for my family and friends exactly as I say "
                                                "them, even when they look like spelling mistakes to you."},
                               {}, {}, &frame);
    // Away from the pointer, which the window's first showing puts at its corner.
    own->setGeometry(0, 100, 500, own->heightForWidth(500) > 0 ? own->heightForWidth(500) : 60);
    frame.resize(520, 300);
    frame.show();
    QApplication::processEvents();
    // The width is read from the text block itself, since the row is 500 wide whatever its
    // contents do.
    const TextBlock* ruleText = nullptr;
    for (QWidget* w : own->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<TextBlock*>(w)) ruleText = t;
    ASSERT_TRUE(ruleText);
    // 500 - 32 - 16 - 8 leaves 444 points for the text while the buttons are hidden.
    EXPECT_EQ(ruleText->width(), 500 - 2 * 16 - 16 - 8);
    // A made-up enter event takes the place of the pointer, so the result does not depend on where
    // the cursor is.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(own, &enter);
    QApplication::processEvents();
    EXPECT_TRUE(own->editButton()->isVisible());
    // Each button that appears takes its own width and another 16 points from the text. With
    // buttons 40 and 50 wide, 444 would shrink by 56 and by 66 to 322.
    EXPECT_EQ(ruleText->width(),
              500 - 2 * 16 - 16 - 8 - 16 - own->editButton()->width() - 16 - own->deleteButton()->width());

    auto service = std::make_shared<FixtureCleanupRulesService>(std::map<std::string, std::set<std::string>>{},
                                                                std::map<std::string, std::vector<OwnRuleEntry>>{},
                                                                std::vector<CustomKindRules>{});
    auto model = RulesModel::make(service);
    // Finds the first text block that starts with the given words, or returns null, which the
    // callers check before they measure.
    const auto textNamed = [](QWidget& root, const QString& prefix) -> TextBlock* {
        for (QWidget* w : root.findChildren<QWidget*>())
            if (auto* t = dynamic_cast<TextBlock*>(w); t && t->text().startsWith(prefix)) return t;
        return nullptr;
    };
    // Gives the card the height its wrapped texts need at 600 points. heightForWidth() is not
    // positive for a widget whose height does not depend on its width, and then 600 is used.
    const auto placed = [](QWidget& card) {
        card.resize(600, card.heightForWidth(600) > 0 ? card.heightForWidth(600) : 600);
        card.show();
        QApplication::processEvents();
    };
    // No parent is passed to the card, so the unique_ptr is what deletes it.
    std::unique_ptr<QWidget> withRules(
        makeCustomKindRuleCard({Uuid::random(), "Recipes", std::nullopt, "R", {"Use metric units."}}, *model));
    placed(*withRules);
    TextBlock* sentence = textNamed(*withRules, "Use metric units.");
    ASSERT_TRUE(sentence);
    QWidget* rows = nullptr;
    // Climbs to the nearest rows container around the sentence, because there may be other widgets
    // in between.
    for (QWidget* p = sentence->parentWidget(); p && !rows; p = p->parentWidget())
        if (dynamic_cast<EditorialRows*>(p)) rows = p;
    ASSERT_TRUE(rows);
    const QRect inRows(sentence->mapTo(rows, QPoint(0, 0)), sentence->size());
    // Left and top at 0 and the full width together mean that the sentence fills its row from edge
    // to edge.
    EXPECT_EQ(inRows.left(), 0);
    EXPECT_EQ(inRows.top(), 0);
    EXPECT_EQ(inRows.width(), rows->width());

    std::unique_ptr<QWidget> without(
        makeCustomKindRuleCard({Uuid::random(), "Travel notes", std::nullopt, "T", {}}, *model));
    placed(*without);
    TextBlock* none = textNamed(
        *without, QString::fromUtf8(RulesStrings::noOwnRules.data(), qsizetype(RulesStrings::noOwnRules.size())));
    // The first 12 bytes of the note are enough to recognise it.
    TextBlock* note = textNamed(*without, QString::fromUtf8(RulesStrings::ownKindsNote.data(), 12));
    ASSERT_TRUE(none && note);
    const QRect a(none->mapTo(without.get(), QPoint(0, 0)), none->size());
    const QRect b(note->mapTo(without.get(), QPoint(0, 0)), note->size());
    EXPECT_EQ(a.left(), b.left());
    // Both texts start at the same left edge, so the difference in their right edges is just the
    // note's trailing inset.
    EXPECT_EQ(a.right() - b.right(), 16) << "the note is inset on both sides, the no-rules text on the leading one";
}

// The rule field starts one line high and grows downwards with the text it
// wraps, up to three lines; more scrolls.
TEST(RulesPageRender, TheRuleFieldGrowsFromOneLineToThree) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    // A service without any rules will do, since only the height of the field matters.
    auto model = RulesModel::make(std::make_shared<FixtureCleanupRulesService>());
    RuleEditorSheet sheet(model, {CleanupRuleSubject::normalRules(), std::nullopt}, scheduler.main());
    sheet.show();
    QApplication::processEvents();
    EXPECT_EQ(sheet.fieldLinesForTesting(), 1);
    // Kept as the measure for the end of the test, where the emptied field must be back at this
    // height.
    const int oneLine = sheet.field()->height();
    const std::string sentence = "never write my name in lowercase and keep the names of the places i mention ";
    // Replaces the text with the given number of copies, lets the layout settle and returns the
    // field's height.
    const auto heightFor = [&](int repeats) {
        std::string text;
        for (int i = 0; i < repeats; ++i) text += sentence;
        sheet.field()->setPlainText(QString::fromStdString(text));
        QApplication::processEvents();
        return sheet.field()->height();
    };
    // One copy takes two lines and three copies reach the limit. Six copies below need more room
    // and must still give the height of three lines.
    const int two = heightFor(1);
    EXPECT_EQ(sheet.fieldLinesForTesting(), 2) << "one sentence wraps once at 420 points";
    EXPECT_GT(two, oneLine);
    const int three = heightFor(3);
    EXPECT_EQ(sheet.fieldLinesForTesting(), 3);
    EXPECT_GT(three, two);
    EXPECT_EQ(heightFor(6), three) << "no taller than three lines";
    sheet.field()->setPlainText("");
    QApplication::processEvents();
    // The field has to shrink again as well; one that only ever grew would pass everything above.
    EXPECT_EQ(sheet.field()->height(), oneLine);
}

// The help under the field wraps onto two lines at the sheet's width, and
// the sheet is tall enough for both: the buttons stand below it, also when
// a problem's text takes its place and as the field grows.
TEST(RulesPageRender, TheButtonsStandBelowTheWholeHelpText) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    auto model = RulesModel::make(std::make_shared<FixtureCleanupRulesService>());
    RuleEditorSheet sheet(model, {CleanupRuleSubject::normalRules(), std::nullopt}, scheduler.main());
    sheet.show();
    QApplication::processEvents();
    // Gives the row just below the widget in the sheet's coordinates, so two widgets that touch
    // compare as equal and still pass.
    const auto bottomOf = [&](const QWidget* w) { return w->mapTo(&sheet, QPoint(0, w->height())).y(); };
    // An empty field, a rule of one line and one long enough to wrap, so the sheet is measured at
    // more than one height of the field.
    for (const char* text : {"", "Never write Dear Sir.",
                             "never write my name in lowercase and keep the names of the places i mention and more"}) {
        SCOPED_TRACE(text);
        sheet.field()->setPlainText(text);
        QApplication::processEvents();
        TextBlock* help = sheet.explanation();
        // heightForWidth() at the width the help really has is what its wrapped text needs, so a
        // smaller height would cut a line off.
        EXPECT_GE(help->height(), help->heightForWidth(help->width())) << "the help is cut";
        EXPECT_LE(bottomOf(help), sheet.saveButton()->mapTo(&sheet, QPoint()).y());
        // Making room for the help must not push the buttons past the foot of the sheet.
        EXPECT_LE(bottomOf(sheet.saveButton()), sheet.height());
    }
}

// The rules are drawn anew when a switch's write comes back, and the user
// may be pressing the next switch by then: the redraw waits for its release.
TEST(RulesPageRender, AWriteThatComesBackWhileASwitchIsDownKeepsItsClick) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    // No rule is switched off at the start, so the count further down comes from the two clicks
    // alone.
    auto service = std::make_shared<FixtureCleanupRulesService>();
    RulesPageView view([service] { return RulesModel::make(service); }, RulesPageHeader{}, scheduler.main());
    view.resize(1000, 900);
    view.show();
    scheduler.runUntilIdle();
    QApplication::processEvents();

    QList<QCheckBox*> switches = view.page()->findChildren<QCheckBox*>();
    ASSERT_GE(switches.size(), 2);
    // This click's write stays pending until the scheduler runs, so that it comes back while the
    // next switch is held down.
    switches[0]->click();
    // Becomes null if the switch is deleted, which is how the checks below notice a redraw.
    QPointer<QCheckBox> next = switches[1];
    QTest::mousePress(next, Qt::LeftButton);
    // The first write returns here, with the mouse button still down.
    scheduler.runUntilIdle();
    QApplication::processEvents();
    ASSERT_TRUE(next && next->isVisibleTo(&view)) << "drawn anew under the pressed switch";
    // Completes the click on the same switch; the second write then runs when the scheduler is
    // drained again.
    QTest::mouseRelease(next, Qt::LeftButton);
    scheduler.runUntilIdle();
    // The switched-off rules are counted over all subjects, so the test need not know which card
    // the switches belong to: one from the click and one from the press and release.
    std::size_t off = 0;
    for (const auto& [subject, keys] : service->disabledTable()) off += keys.size();
    EXPECT_EQ(off, 2u) << "the click was lost";
    QApplication::processEvents();
    // Looked at once more after the release, since that is when a postponed redraw would happen.
    ASSERT_TRUE(next) << "the switch is kept, not drawn anew";
    EXPECT_FALSE(next->isChecked()) << "it shows the rule switched off";
}

// A change of the model shows in the cards and rows already there: the
// switch, the button or the row just used stays the same control and keeps
// the keyboard focus, and rows of rules that stay are kept as they are.
TEST(RulesPageRender, TheControlJustUsedKeepsTheFocus) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    // The entries are made up front so that their identifiers can be used later to find the rows.
    const OwnRuleEntry anna{Uuid::random(), "Sign my emails as Anna."};
    const OwnRuleEntry dear{Uuid::random(), "Never write Dear Sir."};
    auto service = std::make_shared<FixtureCleanupRulesService>(
        std::map<std::string, std::set<std::string>>{},
        std::map<std::string, std::vector<OwnRuleEntry>>{{"email", {anna, dear}}}, std::vector<CustomKindRules>{});
    RulesPageView view([service] { return RulesModel::make(service); }, RulesPageHeader{}, scheduler.main());
    view.resize(1000, 900);
    view.show();
    // hasFocus() holds only in an active window, and the steps below rely on it.
    QApplication::setActiveWindow(&view);
    scheduler.runUntilIdle();
    QApplication::processEvents();
    // One card for each subject, own rules or not.
    ASSERT_EQ(view.subjectCards().size(), CleanupRuleSubject::all().size());
    RuleKindCard* normal = view.subjectCards().front();
    RuleKindCard* email = nullptr;
    for (RuleKindCard* card : view.subjectCards())
        if (card->subject() == CleanupRuleSubject::category(AppCategory::email)) email = card;
    ASSERT_TRUE(email);
    // First the service's answers, then the widget events they cause; the other way round, the
    // page would not have followed yet.
    const auto settle = [&] {
        scheduler.runUntilIdle();
        QApplication::processEvents();
    };
    const std::string key = CleanupRuleBook::builtInRules(normal->subject()).front().key;
    // These three must survive all the steps. As QPointers they become null when the page replaces
    // a widget instead of updating it.
    QPointer<QCheckBox> toggle = normal->switchRow(key)->toggle();
    QPointer<OwnRuleRow> kept = email->ownRow(dear.id);
    QPointer<QPushButton> add = email->addRow()->button();
    ASSERT_TRUE(toggle && kept && add);

    struct Step {
        const char* name;
        // A function and not a stored widget, so that each step looks its control up when its turn
        // comes.
        std::function<QWidget*()> focus;
        std::function<void()> act;
    };
    // The order matters. Switching off brings up the restore button that the next step needs, and
    // switching off again leaves it visible for the checks at the end. The own rules go from Anna
    // and Dear Sir to Dear Sir alone, then gain the sign-off rule, and finally Dear Sir is
    // rewritten under its old identifier, which leaves two rows.
    const Step steps[] = {
        {"switchOff", [&] { return toggle.data(); }, [&] { toggle->click(); }},
        {"restore", [&] { return normal->restoreButton(); }, [&] { normal->restoreButton()->click(); }},
        {"switchAgain", [&] { return toggle.data(); }, [&] { toggle->click(); }},
        {"delete", [&] { return add.data(); }, [&] { email->ownRow(anna.id)->remove(); }},
        {"add", [&] { return add.data(); },
         [&] {
             spawnDetached(scheduler.main(), view.model()->addRule("Keep my sign-off short.", email->subject(), {}));
         }},
        {"rewrite", [&] { return add.data(); },
         [&] {
             spawnDetached(scheduler.main(),
                           view.model()->addRule("Never write Dear Madam.", email->subject(), dear.id));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QWidget* focused = step.focus();
        ASSERT_TRUE(focused);
        focused->setFocus();
        // Makes sure that the control could take the focus at all; a hidden one could not, and the
        // later check would prove nothing.
        ASSERT_TRUE(focused->hasFocus());
        step.act();
        settle();
        // Delivers pending deletions now, so that a replaced widget really is gone and its
        // QPointer is null when the next line looks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(toggle && add) << "the switch and the add button are kept";
        EXPECT_TRUE(kept) << "the row of a rule that stays is kept";
        if (std::string(step.name) == "restore") {
            // The button goes with the last switched-off rule; the focus
            // moves on to the card's next control, not out of the card.
            EXPECT_TRUE(normal->isAncestorOf(QApplication::focusWidget()));
            EXPECT_FALSE(normal->restoreButton()->isVisibleTo(&view));
            EXPECT_TRUE(toggle->isChecked()) << "the switch shows the rule on again";
        } else {
            EXPECT_TRUE(focused->hasFocus()) << "the focus stays on it";
        }
    }
    EXPECT_TRUE(normal->restoreButton()->isVisibleTo(&view));
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(email->ownRow(anna.id), nullptr) << "the deleted rule's row is gone";
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->entry().text, "Never write Dear Madam.") << "the rewritten rule shows in its own row";
    // The rows stand in the model's order, the add row last.
    const std::vector<OwnRuleEntry> own = view.model()->state(email->subject()).own;
    ASSERT_EQ(own.size(), 2u);
    // The kept row's parent is the container that orders the rows, so positions can be read from
    // it.
    const auto* rows = dynamic_cast<EditorialRows*>(kept->parentWidget());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->indexOf(email->ownRow(own[0].id)), 0);
    EXPECT_EQ(rows->indexOf(email->ownRow(own[1].id)), 1);
    EXPECT_EQ(rows->indexOf(email->addRow()), 2);
}

// The header card is one element that holds its texts and its control; the
// cards' names and section titles are headings.
TEST(RulesPageRender, TheHeaderIsOneGroupAndTheCardsHaveHeadings) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    const CustomKindRules recipes{Uuid::random(), "Recipes", AppCategory::email, "R", {"Use metric units."}};
    auto service = std::make_shared<FixtureCleanupRulesService>(std::map<std::string, std::set<std::string>>{},
                                                                std::map<std::string, std::vector<OwnRuleEntry>>{},
                                                                std::vector<CustomKindRules>{recipes});
    RulesPageHeader header;
    // The title doubles as the text searched for inside the header card.
    header.title = [] { return std::string("Email"); };
    RulesPageView view([service] { return RulesModel::make(service); }, header, scheduler.main());
    view.resize(1000, 900);
    view.show();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(view.headerCard());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->role(), QAccessible::Grouping);
    bool holdsTitle = false;
    // Only elements below the header card are listed, so a card elsewhere on the page with the
    // same name cannot satisfy the check.
    for (QObject* element : testing::accessibleElements(view.headerCard()))
        if (auto* block = dynamic_cast<TextBlock*>(element); block && block->text() == "Email") holdsTitle = true;
    EXPECT_TRUE(holdsTitle) << "the texts are read inside the group";

    // A set is enough, because titles such as "Built in" can stand on more than one card.
    std::set<QString> headings;
    for (QWidget* w : view.page()->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(w))
            if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(block);
                read && read->role() == QAccessible::Heading)
                headings.insert(block->text());
    for (const char* title : {"Normal rules", "Email", "Built in", "Yours", "Kinds of your own", "Recipes"})
        EXPECT_TRUE(headings.contains(title)) << title;
    EXPECT_FALSE(headings.contains(QString::fromUtf8(RulesStrings::subtitle.data()))) << "a caption is no heading";
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

TEST(EyebrowActionLabelSizes, FollowTheKindLabelsMetrics) {
    testing::ensureApplication();
    EyebrowActionLabel standard("plus", "Add", KindMarkMenuLabel::Metrics::standard());
    EXPECT_EQ(standard.size(), QSize(48, 44));
    // 19.2 has no exact binary form, so the comparison allows for the last few bits.
    EXPECT_DOUBLE_EQ(EyebrowActionLabel::symbolSize(KindMarkMenuLabel::Metrics::standard()), 19.2);
    EyebrowActionLabel compact("plus", "Add", KindMarkMenuLabel::Metrics::compact());
    EXPECT_EQ(compact.size(), QSize(44, 34));
    auto wider = KindMarkMenuLabel::Metrics::standard();
    // Both values are made far larger than in the standard metrics, so a width that used either
    // could not stay at 48.
    wider.gap = 30;
    wider.trailingPadding = 40;
    EXPECT_EQ(EyebrowActionLabel::width(wider), 48) << "gap and trailing padding are not read";
    EXPECT_EQ(standard.accessibleName(), "Add");
}

TEST(KindLabelMetrics, CanBeReplacedAndOnlyTheCapsuleTakesClicks) {
    testing::ensureApplication();
    EyebrowActionLabel eyebrow("plus", "Add", KindMarkMenuLabel::Metrics::standard());
    // New metrics have to resize the label at once; no events are processed before the size is
    // read.
    eyebrow.setMetrics(KindMarkMenuLabel::Metrics::compact());
    EXPECT_EQ(eyebrow.metrics(), KindMarkMenuLabel::Metrics::compact());
    EXPECT_EQ(eyebrow.size(), QSize(44, 34));

    // A source with none of its functions set must be accepted as well, and the size then comes
    // from the metrics alone.
    KindMarkMenuLabel picker(KindMarkMenuLabel::Source{}, "Next dictation", std::nullopt);
    EXPECT_EQ(picker.size(), QSize(67, 44));
    picker.setMetrics(KindMarkMenuLabel::Metrics::compact());
    EXPECT_EQ(picker.metrics(), KindMarkMenuLabel::Metrics::compact());
    EXPECT_EQ(picker.size(), QSize(60, 34));

    int clicks = 0;
    QObject::connect(&eyebrow, &QAbstractButton::clicked, [&] { ++clicks; });
    // The label is 44 × 34 here, and the points are (1, 1) and (42, 32). With ends of radius 17,
    // (1, 1) is about 22.6 from the centre of its curve, well outside, although the widget's
    // rectangle contains it.
    QTest::mouseClick(&eyebrow, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&eyebrow, Qt::LeftButton, {}, QPoint(eyebrow.rect().width() - 2, eyebrow.rect().height() - 2));
    EXPECT_EQ(clicks, 0) << "a corner outside the capsule";
    // The same kind of click in the middle counts, so the two before were turned down for their
    // place and not for how they were sent.
    QTest::mouseClick(&eyebrow, Qt::LeftButton, {}, eyebrow.rect().center());
    EXPECT_EQ(clicks, 1);
}

TEST(RoundedShapesCorners, AreContinuousAndSized) {
    const QPainterPath ten = RoundedShapes::continuous10(QRectF(0, 0, 100, 60));
    // The same rectangle with ordinary circular corners of 10, for comparison: the outer bounds
    // agree, but the path has to differ.
    const QPainterPath circular = [] {
        QPainterPath p;
        p.addRoundedRect(QRectF(0, 0, 100, 60), 10, 10);
        return p;
    }();
    EXPECT_EQ(ten.boundingRect(), QRectF(0, 0, 100, 60));
    EXPECT_NE(ten, circular);
    EXPECT_FALSE(ten.contains(QPointF(1, 1)));
    EXPECT_TRUE(ten.contains(QPointF(50, 30)));
    // Comparing two bools with greater-than passes only for true against false: the point is
    // inside with the smaller corner and cut off by the larger one.
    EXPECT_GT(RoundedShapes::continuous8(QRectF(0, 0, 100, 60)).contains(QPointF(3, 3)),
              RoundedShapes::continuous10(QRectF(0, 0, 100, 60)).contains(QPointF(3, 3)));
}

TEST(DoneColours, NameTheirAssetsAndShareOnBrand) {
    testing::ensureApplication();
    EXPECT_EQ(EditorialColors::assetName(ColorToken::doneFill), "DoneFill");
    EXPECT_EQ(EditorialColors::assetName(ColorToken::doneOnBrand), "OnBrand");
    // The two tokens share one asset, so their colours have to agree in both schemes.
    EXPECT_EQ(EditorialColors::color(ColorToken::doneOnBrand), EditorialColors::color(ColorToken::onBrand));
    // Unlike a fixed colour, this ink has to differ between light and dark.
    EXPECT_NE(EditorialColors::color(ColorToken::doneInk).light, EditorialColors::color(ColorToken::doneInk).dark);
}

} // namespace
} // namespace quillotte
