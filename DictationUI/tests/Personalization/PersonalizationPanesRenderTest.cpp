// The dictionary and snippets panes drawn offscreen over a fake service.
// With QUILLOTTE_SCREENSHOT_DIR set, the renders are kept as the
// screenshots in docs/.
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/PlainSymbolButton.h"
#include "DictationUI/Kit/SwitchToggle.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Personalization/DictionaryDraftSheet.h"
#include "DictationUI/Personalization/DictionaryPane.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/DictionaryRow.h"
#include "DictationUI/Personalization/LearnedCorrectionsSection.h"
#include "DictationUI/Personalization/PaneSection.h"
#include "DictationUI/Personalization/PersonalizationFiles.h"
#include "DictationUI/Personalization/PersonalizationTypography.h"
#include "DictationUI/Personalization/SnippetEditorSheet.h"
#include "DictationUI/Personalization/SnippetsPane.h"
#include "DictationUI/Personalization/SnippetsPaneModel.h"
#include "DictationUI/tests/Personalization/FakePersonalizationService.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include <QFontInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillotte::testing {
namespace {

// Grabs the widget as it looks at the moment of the call, so it belongs after settle. Without the
// variable nothing is drawn or written. The result of save is not looked at, so a picture that
// could not be stored does not fail the test.
void keep(QWidget& widget, const char* name) {
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        widget.grab().save(QString::fromUtf8(dir) + "/" + QString::fromLatin1(name));
}

// Qt's queued deletions and the model's tasks, until both are done.
void settle(ManualScheduler& scheduler) {
    // One pass is not enough, because each stage can feed the next: a finished task changes the
    // model, the pane redraws and queues its old widgets for deletion, and the events handled then
    // can start new tasks. DeferredDelete is sent by name, since processEvents alone leaves those
    // events waiting. Three passes are a fixed bound, so a longer chain needs a further settle.
    for (int i = 0; i < 3; ++i) {
        scheduler.runUntilIdle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

// Widgets of a type without its own meta-object, left out once hidden for deletion.
template <class T>
std::vector<T*> childrenOf(QWidget& root) {
    std::vector<T*> out;
    // findChildren keeps the order of the children, which the tests rely on when they take rows[0]
    // for the first row shown. isVisibleTo asks whether a widget would show if the root did, so
    // the root itself need not be on screen.
    for (auto* widget : root.findChildren<QWidget*>())
        if (auto* found = dynamic_cast<T*>(widget); found && found->isVisibleTo(&root)) out.push_back(found);
    return out;
}

QStringList texts(QWidget& root) {
    QStringList out;
    // TextBlock widgets alone count here, so the content of a line edit or the label a push button
    // paints itself is not found.
    for (auto* widget : root.findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(widget); block && block->isVisibleTo(&root)) out << block->text();
    return out;
}

// Looks for a part of one block's text, with case, so a sentence spread over two blocks is not
// found.
bool shows(QWidget& root, const QString& text) {
    for (const auto& t : texts(root))
        if (t.contains(text)) return true;
    return false;
}

// Each rule built here was met 3 times in 2 sessions and has one example, so its detail reads "3
// times · 2 sessions". The flags for rules from history, awaiting approval or added by the user
// stay at their defaults for the caller to set.
LearnedCorrection correction(std::string before, std::string after, LearnedRuleState state) {
    LearnedCorrection c;
    c.id = Uuid::random();
    c.before = std::move(before);
    c.after = std::move(after);
    c.state = state;
    c.occurrences = 3;
    c.distinctSessions = 2;
    c.examples = {{Uuid::random(), before, after, "meet me at", "tomorrow"}};
    // The parameters were moved from above, so the two spans are read back from the members that
    // now own the text.
    c.examples[0].beforeSpan = c.before;
    c.examples[0].afterSpan = c.after;
    return c;
}

// Seeds one service per test with four terms, two snippets and three rules, two of them suggested
// and one active. The tests count on these numbers and on the order, such as corrections[1] being
// "teh". Models and panes are locals of the test bodies, so they are gone before the scheduler and
// the fixture's hold on the service are.
class PanesRender : public ::testing::Test {
protected:
    PanesRender() {
        // Qt stops the program when a widget is built before the application exists, so this comes
        // before anything a test body does.
        ensureApplication();
        service->engine.engineDisplayName = "Whisper";
        service->engine.learnsSpellings = true;
        service->engine.biasPhraseCount = 4;
        service->engine.canWatchEdits = true;
        service->engine.supportsCustomLanguageModel = true;
        service->engine.customModelMessage = "Built from 4 terms and 120 dictations.";
        auto k = term("Kubernetes", "", true, 12);
        k.pronunciation = "k u b @ n E t i z";
        auto z = term("zudavavoz", "Zudavavoz Ltd", false, 1);
        z.isLearned = true;
        service->terms = {k, z, term("Zoë Çelik"), term("kubectl", "kube control", false, 3)};
        service->snippets = {snippet("sig", "Best wishes,\nZoë Çelik\nZudavavoz Ltd", 7),
                             snippet("address", "1 Rue de la Paix, 75002 Paris", 2)};
        // The one seeded rule that comes from history, which is why the pane's history note counts
        // 1.
        auto fromHistory = correction("their", "there", LearnedRuleState::suggested);
        fromHistory.isFromHistory = true;
        fromHistory.awaitsApproval = true;
        auto added = correction("cooper netties", "Kubernetes", LearnedRuleState::active);
        added.isUserAdded = true;
        service->corrections = {fromHistory, correction("teh", "the", LearnedRuleState::suggested), added};
    }
    ManualScheduler scheduler;
    std::shared_ptr<FakePersonalizationService> service = std::make_shared<FakePersonalizationService>();
};

TEST_F(PanesRender, TheDictionaryPaneShowsTermsCorrectionsAndTheImportNotice) {
    // The pane fetches its first lists without a call to load from the test; settle only lets that
    // work finish. A LearnedCorrectionsSection built without its pane has to be loaded by the test
    // itself.
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(model, ViewEnvironment{});
    pane.resize(720, 1500);
    pane.show();
    settle(scheduler);
    EXPECT_TRUE(shows(pane, "Whisper takes 4 of your words as hints"));
    auto* summary = dynamic_cast<SymbolText*>(pane.findChild<QWidget*>("engineSummary"));
    ASSERT_TRUE(summary);
    // This is the width at the default reading scale. At a scale of 1.5 the same text is expected
    // at 480 × 1.5 = 720, as the test of the window's environment checks.
    EXPECT_EQ(summary->text()->style().maximumWidth, 480) << "the summary keeps to the reading measure";
    const auto rows = childrenOf<DictionaryRow>(pane);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0]->entry().term, "Kubernetes") << "starred first";
    EXPECT_TRUE(shows(pane, "Said like: k u b @ n E t i z"));
    // A term's controls stand 10 points apart, 2 points in from the row's top.
    EXPECT_EQ(rows[0]->deleteButton()->geometry().left() - rows[0]->editButton()->geometry().right() - 1, 10);
    // geometry counts from the direct parent, which need not be the row, so the position is mapped
    // to the row first.
    EXPECT_EQ(rows[0]->starButton()->mapTo(rows[0], QPoint()).y(), 2);
    // The in-use control is a switch in the mini control size.
    auto* inUse = dynamic_cast<SwitchToggle*>(rows[0]->inUseSwitch());
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->controlSize(), SwitchToggle::Size::mini);
    EXPECT_EQ(inUse->size(), SwitchToggle::trackSize(SwitchToggle::Size::mini));
    EXPECT_TRUE(shows(pane, "12 uses"));
    auto* uses = dynamic_cast<TextBlock*>(rows[0]->findChild<QWidget*>("uses"));
    ASSERT_TRUE(uses);
    EXPECT_TRUE(uses->style().tabularDigits) << "counts line up digit under digit";
    // The arrow before a replacement is a caption-sized mark, the replacement reading text.
    auto* arrow = rows[1]->findChild<QWidget*>("replacedBy");
    ASSERT_TRUE(arrow) << rows[1]->entry().term;
    EXPECT_EQ(arrow->size(), SymbolImage::sizeFor(11).toSize());
    auto* replacement = dynamic_cast<TextBlock*>(rows[1]->findChild<QWidget*>("replacement"));
    ASSERT_TRUE(replacement);
    // This is kubectl, seeded last but shown second, so the rows are put in order on the way from
    // the service to the screen.
    EXPECT_EQ(replacement->text(), "kube control");
    // Every term reads on one line: a name with accents and a space too.
    for (DictionaryRow* row : rows) {
        auto* term = dynamic_cast<TextBlock*>(row->findChild<QWidget*>("term"));
        ASSERT_TRUE(term);
        // Lays the text out again at the width the row gave it. A block squeezed by the controls
        // beside it would break into two lines and fail.
        EXPECT_EQ(term->layoutFor(term->width()).lines.size(), 1u) << row->entry().term;
    }
    EXPECT_TRUE(shows(pane, "Suggested from your history (1)"));
    EXPECT_TRUE(pane.findChild<QCheckBox*>("usesCustomLanguageModel"));
    // findChild also finds hidden widgets, so this says that the box was not built at all, not
    // merely that it is out of sight.
    EXPECT_FALSE(pane.findChild<QCheckBox*>("optimisesForSpeechPattern"));
    keep(pane, "dictionary-pane.png");
    keep(*pane.correctionsSection(), "dictionary-learned-corrections.png");

    // Searching narrows the list; a search that finds nothing says so.
    pane.searchField()->setText("kube");
    // setText does not emit textEdited, which Qt keeps for changes made by the user. The tests
    // emit it by hand so that the handlers listening for typing run.
    Q_EMIT pane.searchField()->textEdited("kube");
    settle(scheduler);
    // "kube" finds both Kubernetes and kubectl, so the search ignores case.
    EXPECT_EQ(childrenOf<DictionaryRow>(pane).size(), 2u);
    Q_EMIT pane.searchField()->textEdited("nothing like it");
    settle(scheduler);
    EXPECT_TRUE(shows(pane, "Nothing matches that search."));
}

// Where a widget's first text baseline stands in another.
double baselineIn(QWidget& root, QWidget* widget) {
    // Each kind of widget has its own way to tell its baseline, so the casts pick how to ask. A
    // SymbolText passes the question on to its inner text, which is mapped to the same root. The
    // result counts down from the root's top: a block at 2 whose first baseline is 11 gives 13.
    // Any other type is recorded as a failure, and the 0 just lets the test go on.
    const double top = widget->mapTo(&root, QPoint()).y();
    if (auto* text = dynamic_cast<TextBlock*>(widget)) return top + text->firstBaseline();
    if (auto* label = dynamic_cast<SymbolText*>(widget)) return baselineIn(root, label->text());
    if (dynamic_cast<QuietButton*>(widget)) return top + QuietButton::baselineAt(widget->height());
    if (dynamic_cast<PlainSymbolButton*>(widget)) return top + PlainSymbolButton::baselineAt(widget->height());
    ADD_FAILURE() << "no baseline for " << widget->objectName().toStdString();
    return 0;
}

// The lowest row of a widget's area that holds ink, in the root's picture.
int inkBottom(const QImage& picture, QWidget& root, QWidget* widget) {
    const QRect area(widget->mapTo(&root, QPoint()), widget->size());
    // Going from the bottom up, the first dark pixel met already lies on the lowest inked row, so
    // the scan can stop there. The area is in the root's coordinates, so the picture must show the
    // root from its top left corner. An area without ink gives -1.
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // White adds up to 765. A pixel counts as ink below 450, an average of 150 per
            // channel, so the pale edges of smoothed letters are passed over.
            if (c.red() + c.green() + c.blue() < 450) return y;
        }
    return -1;
}

// Uses EXPECT because a fatal ASSERT can't stand in a function that returns a value. A missing
// name is recorded, and the caller gets null.
QWidget* named(QWidget& root, const char* name) {
    QWidget* found = root.findChild<QWidget*>(name);
    EXPECT_TRUE(found) << name;
    return found;
}

// A term, a snippet, a rule's header and a placeholder each stand on the
// first baseline of their text: the controls and quieter texts beside them
// line up with it, whatever their size.
TEST_F(PanesRender, RowsLineUpOnTheirFirstTextBaseline) {
    auto dictionary = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(dictionary, ViewEnvironment{});
    pane.resize(720, 1500);
    pane.show();
    settle(scheduler);
    const auto terms = childrenOf<DictionaryRow>(pane);
    ASSERT_EQ(terms.size(), 4u);
    for (DictionaryRow* row : terms) {
        SCOPED_TRACE(row->entry().term);
        QWidget* term = named(*row, "term");
        ASSERT_TRUE(term);
        // The term gives the reference for its row. The others may differ by 1, as baselines of
        // different text sizes can round to different pixels.
        const double baseline = baselineIn(*row, term);
        const std::vector<QWidget*> beside{named(*row, "uses"), row->starButton(), row->editButton(),
                                           row->deleteButton()};
        for (QWidget* widget : beside)
            EXPECT_NEAR(baselineIn(*row, widget), baseline, 1) << widget->objectName().toStdString();
        // Looked up without named, because a term without a replacement has no such widget and
        // that is no failure.
        if (QWidget* replacement = row->findChild<QWidget*>("replacement")) {
            EXPECT_NEAR(baselineIn(*row, replacement), baseline, 1);
        }
    }
    // Drawn: "Kubernetes" and "12 uses" have no descenders, so their ink ends on the baseline.
    QImage picture(terms[0]->size(), QImage::Format_RGB32);
    // A new QImage holds whatever was in its memory, and inkBottom takes dark pixels for ink, so
    // the picture is made white before the row is drawn on it.
    picture.fill(Qt::white);
    terms[0]->render(&picture);
    EXPECT_NEAR(inkBottom(picture, *terms[0], named(*terms[0], "uses")),
                inkBottom(picture, *terms[0], named(*terms[0], "term")), 1);

    auto* corrections = pane.correctionsSection();
    const auto rules = childrenOf<LearnedCorrectionRow>(*corrections);
    ASSERT_FALSE(rules.empty());
    for (LearnedCorrectionRow* rule : rules) {
        const double baseline = baselineIn(*rule, named(*rule, "before"));
        EXPECT_NEAR(baselineIn(*rule, named(*rule, "after")), baseline, 1);
        EXPECT_NEAR(baselineIn(*rule, named(*rule, "kind")), baseline, 1);
        QWidget* arrow = named(*rule, "becomes");
        EXPECT_EQ(arrow->size(), SymbolImage::sizeFor(11).toSize()) << "the arrow between the two sides is drawn";
        // Matching baselines and the right size would also hold for an arrow drawn on top of the
        // words, so its place after the first side is checked as well.
        EXPECT_GT(arrow->geometry().left(), named(*rule, "before")->geometry().right());
    }

    auto snippetsModel = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane snippets(snippetsModel, ViewEnvironment{});
    snippets.resize(720, 900);
    snippets.show();
    settle(scheduler);
    const auto snippetRows = childrenOf<SnippetRow>(snippets);
    ASSERT_EQ(snippetRows.size(), 2u);
    for (SnippetRow* row : snippetRows) {
        const double baseline = baselineIn(*row, named(*row, "trigger"));
        for (const char* name : {"uses", "edit", "delete"})
            EXPECT_NEAR(baselineIn(*row, named(*row, name)), baseline, 1) << name;
    }
    QWidget *token = nullptr, *explanation = nullptr;
    // The two blocks are picked by their exact text, so a change to either wording shows up at the
    // assert below and not as a wrong baseline.
    for (auto* block : childrenOf<TextBlock>(snippets)) {
        if (block->text() == "{date}") token = block;
        if (block->text() == "Today's date.") explanation = block;
    }
    ASSERT_TRUE(token && explanation);
    EXPECT_NEAR(baselineIn(snippets, explanation), baselineIn(snippets, token), 1)
        << "the monospaced token and its explanation share a baseline";
}

// Terms, triggers and corrections are drawn in the monospaced design; the
// other roles keep the system face.
TEST_F(PanesRender, TheSpanRoleDrawsInTheMonospacedDesign) {
    using PersonalizationTypography::Role;
    // The offscreen platform names no fixed-pitch family of its own, so the
    // font is checked for the desktop's fixed font and the monospace hint.
    const QFont span = Painting::font(PersonalizationTypography::style(Role::span, ViewEnvironment{}));
    EXPECT_EQ(span.styleHint(), QFont::Monospace);
    // Compared with what Fonts returns and not with a family name, since the desktop decides which
    // family that is.
    EXPECT_EQ(span.family(), Fonts::monospacedFont(13).family());
    EXPECT_EQ(Fonts::size(span), 13);
    const QFont interface = Painting::font(PersonalizationTypography::style(Role::interface, ViewEnvironment{}));
    EXPECT_NE(interface.styleHint(), QFont::Monospace);
}

// The darkest grey drawn left of `split` and right of it.
std::pair<int, int> darkestEitherSide(const QImage& image, int split) {
    // Both sides start at 255, the value of white, so a side without pixels reports 255. A split
    // at the image's width puts each column on the left, which is how the arrow in the next test
    // is read as a whole.
    int left = 255, right = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            (x < split ? left : right) = std::min(x < split ? left : right, grey);
        }
    return {left, right};
}

TEST_F(PanesRender, AQuietLabelsSymbolIsDrawnInQuietInkAndFollowsIncreasedContrast) {
    using PersonalizationTypography::Role;
    for (bool increased : {false, true}) {
        ViewEnvironment environment;
        environment.increaseContrast = increased;
        SymbolText label("exclamationmark.triangle", "Keep this to 60 characters or fewer.", Role::interface,
                         environment);
        label.resize(360, label.sizeHint().height());
        const QImage image = label.grab().toImage();
        // The symbol's strokes cover whole pixels: its darkest one is the ink.
        const int background = qGray(image.pixel(image.width() - 1, 0));
        // The ink comes from the label's own palette and the background from the top right pixel
        // of its picture, so the expected grey follows the palette the application runs with.
        const int ink = qGray(label.palette().windowText().color().rgb());
        const double opacity = EditorialType::quietInkOpacity(increased);
        // Lays the ink over the background at the quiet opacity. With a background of 240, an ink
        // of 0 and an opacity of 0.6 it would be 240 + (0 - 240) × 0.6 = 96.
        const int expected = int(std::lround(background + (ink - background) * opacity));
        const char* which = increased ? "increased contrast" : "standard contrast";
        // Looks only at the columns left of the text, since the letters could otherwise supply the
        // darkest pixel and hide a symbol that is too pale.
        EXPECT_NEAR(darkestEitherSide(image, label.text()->geometry().left()).first, expected, 8) << which;
        // The symbol is made without a parent, so no other widget deletes it and the unique_ptr
        // has to.
        std::unique_ptr<SymbolView> arrow(quietSymbol("arrow.right", Role::reading, environment));
        EXPECT_NEAR(darkestEitherSide(arrow->grab().toImage(), arrow->width()).first, expected, 8) << which;
    }
}

// Takes the sheet through both outcomes: a term that clashes with a stored one and shows a
// problem, then a new one that clears the problem and is saved.
TEST_F(PanesRender, TheTermSheetChecksAsYouTypeAndSavesThroughTheModel) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(model, ViewEnvironment{});
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);
    pane.addButton()->click();
    settle(scheduler);
    ASSERT_TRUE(pane.sheet());
    // The reference holds only while the sheet is open. Once the save has settled the pane has no
    // sheet, so the checks after it ask the pane and the service alone.
    auto& sheet = *pane.sheet();
    EXPECT_EQ(sheet.windowTitle(), "Add a term");
    EXPECT_TRUE(sheet.useSwitch()->isChecked());
    sheet.termField()->setText("kubernetes!");
    Q_EMIT sheet.termField()->textEdited("kubernetes!");
    settle(scheduler);
    // "kubernetes!" clashes with the stored "Kubernetes", so the check looks past case and the
    // closing mark. The message names the stored spelling, not the one typed.
    EXPECT_EQ(sheet.termProblemText(), "There is already a dictionary entry for \u201cKubernetes\u201d.");
    keep(sheet, "dictionary-term-sheet.png");
    sheet.termField()->setText("Quillotte");
    Q_EMIT sheet.termField()->textEdited("Quillotte");
    sheet.replacementField()->setText("Quillotte\u2122");
    Q_EMIT sheet.replacementField()->textEdited("Quillotte\u2122");
    settle(scheduler);
    EXPECT_TRUE(sheet.termProblemText().isEmpty());
    sheet.saveButton()->click();
    settle(scheduler);
    EXPECT_FALSE(pane.sheet()) << "a saved term closes the sheet";
    // Four terms were seeded. The fake appends a term whose id it does not know, so the new one is
    // at the back.
    ASSERT_EQ(service->terms.size(), 5u);
    EXPECT_EQ(service->terms.back().replacement, "Quillotte\u2122");
    EXPECT_EQ(childrenOf<DictionaryRow>(pane).size(), 5u);
}

// The sheet is 460 wide with 20 in from every edge and 14 between its
// title, its grouped form and its buttons; the fields and switches sit in
// the form, and a problem that comes grows the sheet.
TEST_F(PanesRender, TheTermSheetLaysOutItsFormAtItsMeasures) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(model, ViewEnvironment{});
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);
    pane.addButton()->click();
    settle(scheduler);
    ASSERT_TRUE(pane.sheet());
    auto& sheet = *pane.sheet();
    // The measures are read after show and settle, because a layout gives its children their final
    // places only when it is activated.
    sheet.show();
    settle(scheduler);
    EXPECT_EQ(sheet.width(), 460);
    auto* title = sheet.findChild<QWidget*>("sheetTitle");
    ASSERT_TRUE(title);
    auto* form = sheet.findChild<QWidget*>("termForm");
    ASSERT_TRUE(form);
    EXPECT_EQ(title->geometry().topLeft(), QPoint(20, 20));
    EXPECT_EQ(form->geometry().left(), 20);
    // The last pixel inside a form that ends 20 before the edge is 460 - 20 - 1 = 439.
    EXPECT_EQ(form->geometry().right(), 460 - 20 - 1);
    EXPECT_EQ(form->geometry().top() - title->geometry().bottom() - 1, 14);
    const QRect save = sheet.saveButton()->geometry();
    EXPECT_EQ(save.top() - form->geometry().bottom() - 1, 14);
    EXPECT_EQ(save.right(), 460 - 20 - 1);
    EXPECT_EQ(sheet.height() - save.bottom() - 1, 20);
    for (QWidget* inForm :
         std::initializer_list<QWidget*>{sheet.termField(), sheet.replacementField(), sheet.pronunciationField(),
                                         sheet.starSwitch(), sheet.useSwitch()})
        EXPECT_TRUE(form->isAncestorOf(inForm)) << inForm->objectName().toStdString();
    EXPECT_FALSE(form->isAncestorOf(sheet.saveButton()));
    for (QCheckBox* toggle : {sheet.starSwitch(), sheet.useSwitch()})
        EXPECT_TRUE(dynamic_cast<SwitchToggle*>(toggle)) << "a form's switch, not a check box";
    // Each field's title stands before it, also once the field holds text.
    sheet.termField()->setText("kube");
    for (const auto& [field, title] : {std::pair<QLineEdit*, const char*>{sheet.termField(), "Term"},
                                       {sheet.replacementField(), "Replace with (optional)"},
                                       {sheet.pronunciationField(), "Pronunciation, X-SAMPA (optional)"}}) {
        SCOPED_TRACE(title);
        // The title is found by the field's object name with "Title" added, so the two names have
        // to change together.
        auto* label = sheet.findChild<TextBlock*>(field->objectName() + "Title");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), title);
        EXPECT_TRUE(label->isVisible());
        // Title and field can have different parents, so both edges are mapped to the sheet before
        // they are compared: the right end of the title must lie left of the field's start.
        EXPECT_LT(label->mapTo(&sheet, QPoint(label->width(), 0)).x(), field->mapTo(&sheet, QPoint()).x());
        EXPECT_EQ(field->accessibleName(), title);
    }
    sheet.termField()->clear();

    // Taken before the clashing term is typed, so that it is the height without a problem's row.
    const int before = sheet.height();
    sheet.termField()->setText("kubernetes");
    Q_EMIT sheet.termField()->textEdited("kubernetes");
    settle(scheduler);
    ASSERT_FALSE(sheet.termProblemText().isEmpty());
    EXPECT_GT(sheet.height(), before) << "the problem's row makes the sheet taller";
    // The bottom margin is still 20 after the sheet has grown, so the added height went to the new
    // row and not to empty space.
    EXPECT_EQ(sheet.height() - sheet.saveButton()->geometry().bottom() - 1, 20);
}

// The settings build both panes before they show them and then hand them the
// window's environment: the text size chosen there reaches every text, and
// what the user was searching for stays.
TEST_F(PanesRender, BothPanesTakeTheTextSizeOfTheWindowTheyAreShownIn) {
    using PersonalizationTypography::Role;
    auto dictionaryModel = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane dictionary(dictionaryModel, ViewEnvironment{});
    auto snippetsModel = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane snippets(snippetsModel, ViewEnvironment{});
    ViewEnvironment window;
    window.readingScale = 1.5;
    const double interface = PersonalizationTypography::scaledSize(Role::interface, window.readingScale);
    // The panes list different row types, so each case brings its own way to count its rows, and
    // one loop can serve both.
    struct Case {
        QWidget* pane;
        const char* query;
        std::function<std::size_t()> rowCount;
    };
    const Case cases[] = {
        {&dictionary, "zud", [&] { return childrenOf<DictionaryRow>(dictionary).size(); }},
        {&snippets, "sig", [&] { return childrenOf<SnippetRow>(snippets).size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane->objectName().toStdString());
        c.pane->resize(900, 1500);
        c.pane->show();
        settle(scheduler);
        // keyClicks sends real key events, so the field emits textEdited itself and nothing has to
        // be emitted by hand.
        QTest::keyClicks(c.pane->findChild<QLineEdit*>("search"), c.query);
        settle(scheduler);
        // Comes after the search was typed, so that the new environment meets a page that already
        // has a query and a filtered list to lose.
        propagateEnvironment(c.pane, window);
        settle(scheduler);
        // Looked up again, because a new environment draws the page anew and the field typed into
        // before may be deleted by now.
        auto* search = c.pane->findChild<QLineEdit*>("search");
        ASSERT_TRUE(search);
        EXPECT_EQ(search->text(), c.query);
        // QFontInfo tells the size the font really resolved to, as a whole number of pixels, so
        // the tolerance of 0.5 takes up the rounding of a scaled size.
        EXPECT_NEAR(QFontInfo(search->font()).pixelSize(), interface, 0.5);
        for (const char* name : {"import", "exportCSV", "exportJSON"}) {
            auto* button = c.pane->findChild<QPushButton*>(name);
            ASSERT_TRUE(button) << name;
            EXPECT_NEAR(QFontInfo(button->font()).pixelSize(), interface, 0.5) << name;
        }
        // "zud" fits one of the four terms and "sig" one of the two snippets. A filter lost with
        // the old page would bring back 4 and 2 rows.
        EXPECT_EQ(c.rowCount(), 1u) << "the search still applies";
    }
    auto* summary = dynamic_cast<SymbolText*>(dictionary.findChild<QWidget*>("engineSummary"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text()->style().size, PersonalizationTypography::scaledSize(Role::reading, 1.5));
    EXPECT_EQ(summary->text()->style().maximumWidth, 720) << "the reading measure grows with the text";
}

// The page drawn anew for an environment takes the place of the one before
// at once, and its search, "Add" and export buttons work as the first did.
TEST_F(PanesRender, APageDrawnAnewForAnEnvironmentWorksLikeTheFirst) {
    auto dictionaryModel = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane dictionary(dictionaryModel, ViewEnvironment{});
    auto snippetsModel = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane snippets(snippetsModel, ViewEnvironment{});
    std::vector<std::string> exportsAsked;
    // Takes the place of the save dialog. It notes the suggested name together with the format, so
    // "dictionary" and JSON become "dictionary.json", and returns no path, so there is no place to
    // write an export to.
    auto savePath = [&](QWidget*, PersonalizationFileFormat format, const std::string& name) {
        exportsAsked.push_back(name + "." + std::string(PersonalizationFileFormats::rawValue(format)));
        return std::optional<std::string>();
    };
    // The first entry is the dialog that opens a file, left empty because no import is made here;
    // the second is the one that asks where to save.
    dictionary.setFileDialogs({nullptr, savePath});
    snippets.setFileDialogs({nullptr, savePath});
    struct Case {
        QWidget* pane;
        const char* query;
        std::function<std::size_t()> rowCount;
        std::function<bool()> sheetShown;
        const char* exportAsked;
    };
    const Case cases[] = {
        {&dictionary, "zud", [&] { return childrenOf<DictionaryRow>(dictionary).size(); },
         [&] { return dictionary.sheet() != nullptr; }, "dictionary.json"},
        {&snippets, "sig", [&] { return childrenOf<SnippetRow>(snippets).size(); },
         [&] { return snippets.sheet() != nullptr; }, "snippets.json"},
    };
    ViewEnvironment window;
    window.readingScale = 1.25;
    window.increaseContrast = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane->objectName().toStdString());
        c.pane->resize(900, 1500);
        c.pane->show();
        settle(scheduler);
        propagateEnvironment(c.pane, window);
        // Counted before settle on purpose. The queued deletions have not run yet, so a single
        // scroll area shows that the old page left the pane at once and did not wait for them.
        EXPECT_EQ(c.pane->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly).size(), 1u)
            << "the page before is still on the pane";
        settle(scheduler);

        QTest::keyClicks(c.pane->findChild<QLineEdit*>("search"), c.query);
        settle(scheduler);
        EXPECT_EQ(c.rowCount(), 1u);
        // No settle follows, so the click itself must reach the dialog before it returns.
        c.pane->findChild<QPushButton*>("exportJSON")->click();
        ASSERT_FALSE(exportsAsked.empty());
        EXPECT_EQ(exportsAsked.back(), c.exportAsked);
        c.pane->findChild<QAbstractButton*>("add")->click();
        settle(scheduler);
        EXPECT_TRUE(c.sheetShown());
        c.pane->hide();
    }
}

// The snippet form's fields are as large as the reading text beside them,
// not 4/3 larger.
TEST_F(PanesRender, TheSnippetFormsFieldsAreAsLargeAsTheReadingTextBesideThem) {
    auto model = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane pane(model, ViewEnvironment{});
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);
    pane.addButton()->click();
    settle(scheduler);
    ASSERT_TRUE(pane.sheet());
    // A size given to Qt in points is turned into pixels by the screen's resolution: 14 points at
    // 96 dots per inch become about 18.7 pixels, 4/3 as many. Comparing pixel sizes catches a
    // field whose font was set that way.
    const double reading =
        PersonalizationTypography::scaledSize(PersonalizationTypography::Role::reading, ViewEnvironment{}.readingScale);
    EXPECT_NEAR(QFontInfo(pane.sheet()->triggerField()->font()).pixelSize(), reading, 0.5);
}

TEST_F(PanesRender, CorrectionsAreActivatedAndAMishearingIsAddedFromTheSection) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    LearnedCorrectionsSection section(model, ViewEnvironment{});
    section.resize(640, 700);
    section.show();
    // The section stands here without its pane, so the test starts the load itself, and run also
    // checks that it comes to an end.
    run(scheduler, model->load());
    settle(scheduler);
    auto rows = childrenOf<LearnedCorrectionRow>(section);
    // Three rules are loaded, but the section opens on the suggested ones, and "cooper netties" is
    // already active.
    ASSERT_EQ(rows.size(), 2u);
    auto* activate = rows[1]->findChild<QPushButton*>("activate");
    ASSERT_TRUE(activate);
    activate->click();
    settle(scheduler);
    // The second row and corrections[1] are both "teh", so this shows that the click reached the
    // rule of its own row.
    EXPECT_EQ(service->corrections[1].state, LearnedRuleState::active);
    EXPECT_EQ(childrenOf<LearnedCorrectionRow>(section).size(), 1u);
    // One rule was active from the start, and the one just activated makes two. The row has left
    // the open tab, and the count of the other tab has followed.
    EXPECT_EQ(section.tabButtons()[1]->text(), "Active (2)");

    section.findChild<QAbstractButton*>("addAMishearing")->click();
    settle(scheduler);
    ASSERT_TRUE(section.mishearingForm());
    auto* form = section.mishearingForm();
    EXPECT_FALSE(form->addButton()->isEnabled());
    form->heardField()->setText("quill yacht");
    Q_EMIT form->heardField()->textEdited("quill yacht");
    form->meantField()->setText("Quillotte");
    Q_EMIT form->meantField()->textEdited("Quillotte");
    // Nothing is settled between the typing and this check, so the button has to follow the fields
    // as soon as textEdited is emitted.
    EXPECT_TRUE(form->addButton()->isEnabled());
    form->addButton()->click();
    settle(scheduler);
    EXPECT_FALSE(section.mishearingForm());
    // The pair is compared in order, so heard and meant passed on the wrong way round would fail
    // here.
    EXPECT_EQ(service->addedPairs.back(), std::make_pair(std::string("quill yacht"), std::string("Quillotte")));
}

// The mishearing form's two fields have the rounded border of the
// platform's text fields: next to nothing is drawn in a corner, the border
// is drawn along the edge.
TEST_F(PanesRender, TheMishearingFieldsHaveRoundedBorders) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    LearnedCorrectionsSection section(model, ViewEnvironment{});
    section.resize(640, 700);
    section.show();
    // Opens the form from the model, without a click in the section and without a load, since the
    // form does not depend on any rule.
    model->beginMishearing();
    settle(scheduler);
    ASSERT_TRUE(section.mishearingForm());
    for (QLineEdit* field : {section.mishearingForm()->heardField(), section.mishearingForm()->meantField()}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QImage picture(field->size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground leaves the window's own ground out, so a pixel
        // the field does not paint stays fully transparent. The later tests that read alpha values
        // render their rows the same way.
        field->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        // Qt's plain field fills that corner pixel; the rounded one leaves it
        // all but clear.
        EXPECT_LT(qAlpha(picture.pixel(1, 1)), 128) << "outside the rounded corner";
        EXPECT_GT(qAlpha(picture.pixel(field->width() / 2, 0)), 0) << "the border along the top edge";
    }
}

// The rows' action buttons and the mishearing form's buttons are set in the
// interface role, at the reading scale of the window.
TEST_F(PanesRender, TheSectionsButtonsAreInTheInterfaceRole) {
    using PersonalizationTypography::Role;
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    ViewEnvironment window;
    window.readingScale = 1.5;
    LearnedCorrectionsSection section(model, window);
    section.resize(640, 700);
    section.show();
    run(scheduler, model->load());
    settle(scheduler);
    section.findChild<QAbstractButton*>("addAMishearing")->click();
    settle(scheduler);
    ASSERT_TRUE(section.mishearingForm());
    const double interface = PersonalizationTypography::scaledSize(Role::interface, 1.5);
    const QList<QPushButton*> buttons = section.findChildren<QPushButton*>();
    // findChildren takes in the buttons of the rows and of the form alike. Asking for at least 3
    // keeps the loop from passing because it found nothing to check.
    ASSERT_GE(buttons.size(), 3);
    for (const QPushButton* button : buttons) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_NEAR(QFontInfo(button->font()).pixelSize(), interface, 0.5);
    }
}

// A rule's example stands 8 points in from the row's texts, with its 2-point
// bar down the leading edge, and the row reads out as one sentence.
TEST_F(PanesRender, ARuleRowIndentsItsExampleAndReadsOutWhole) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    LearnedCorrectionsSection section(model, ViewEnvironment{});
    section.resize(640, 700);
    section.show();
    run(scheduler, model->load());
    settle(scheduler);
    auto rows = childrenOf<LearnedCorrectionRow>(section);
    ASSERT_EQ(rows.size(), 2u);
    // This is "teh". Its counts come from correction(), 3 times in 2 sessions without an undo, so
    // the sentence below has no part for undos.
    LearnedCorrectionRow& row = *rows[1];
    EXPECT_EQ(row.accessibleName(), "teh becomes the. 3 times \u00b7 2 sessions. Suggested.");
    auto* stack = row.findChild<QWidget*>("exampleStack");
    ASSERT_TRUE(stack);
    // The rule has one example, which is drawn as two lines that share an object name.
    const auto lines = stack->findChildren<QWidget*>("example");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0]->geometry().left(), 8);
    EXPECT_EQ(lines[1]->geometry().top() - lines[0]->geometry().bottom() - 1, 2);
    EXPECT_EQ(stack->geometry().left(), 0) << "the bar runs down the row's leading edge";
    const QImage image = stack->grab().toImage();
    EXPECT_GT(qAlpha(image.pixel(0, image.height() / 2)), 0) << "the bar is drawn";
    // The bar covers columns 0 and 1. Column 3 lies between the bar and the lines, which start at
    // 8, so it must look like the plain ground in the top right corner.
    EXPECT_EQ(image.pixelColor(3, image.height() / 2), image.pixelColor(image.width() - 1, 0))
        << "the bar is 2 points wide";
    auto* arrow = row.findChild<QWidget*>("becomes");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->accessibleName(), "becomes");

    // One element for assistive technologies, its buttons its actions.
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&row);
    ASSERT_TRUE(element);
    // With no children the row's buttons are not reachable one by one for assistive technologies,
    // so the row has to offer them as its own actions.
    EXPECT_EQ(element->childCount(), 0);
    EXPECT_EQ(element->text(QAccessible::Name), row.accessibleName());
    ASSERT_TRUE(element->actionInterface());
    EXPECT_EQ(element->actionInterface()->actionNames(), (QStringList{"Activate", "Ignore"}));
    // Copied before the action runs, because ignoring the rule takes it out of the open tab and
    // the row with its correction may be deleted by then.
    const Uuid id = row.correction().id;
    element->actionInterface()->doAction("Ignore");
    settle(scheduler);
    EXPECT_EQ(model->correctionsInTab(LearnedRuleState::ignored).size(), 1u);
    EXPECT_EQ(model->correctionsInTab(LearnedRuleState::ignored)[0].id, id);
}

TEST_F(PanesRender, TheHistoryNotesTwoLinesStandBesideItsSymbol) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    LearnedCorrectionsSection section(model, ViewEnvironment{});
    section.resize(640, 900);
    section.show();
    run(scheduler, model->load());
    settle(scheduler);
    auto* note = section.findChild<QWidget*>("historyNote");
    ASSERT_TRUE(note);
    auto labels = childrenOf<SymbolText>(*note);
    ASSERT_EQ(labels.size(), 1u);
    auto* detail = note->findChild<QWidget*>("historyNoteDetail");
    ASSERT_TRUE(detail);
    // Measured at the label's inner text, past the symbol. The check against 0 rules out a note in
    // which title and detail line up merely because both start at the left edge.
    const int titleLeft = labels[0]->text()->mapTo(note, QPoint(0, 0)).x();
    EXPECT_GT(titleLeft, 0);
    EXPECT_EQ(detail->mapTo(note, QPoint(0, 0)).x(), titleLeft);
    EXPECT_EQ(detail->geometry().top() - labels[0]->geometry().bottom() - 1, 2);
}

TEST_F(PanesRender, DeletingAsksFirstAndALatin1FileGetsANotice) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(model, ViewEnvironment{});
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);
    childrenOf<DictionaryRow>(pane)[0]->deleteButton()->click();
    // Asked for without a settle, so the confirmation has to be open by the time the click
    // returns.
    ASSERT_TRUE(pane.deleteConfirmation());
    EXPECT_EQ(pane.deleteConfirmation()->text(), "Delete Kubernetes?");
    EXPECT_EQ(service->terms.size(), 4u) << "nothing is deleted before the answer";
    pane.deleteConfirmation()->findChild<QAbstractButton*>("confirmDelete")->click();
    settle(scheduler);
    EXPECT_EQ(service->terms.size(), 3u);

    QTemporaryDir dir;
    const std::string latin1 = (dir.path() + "/latin1.csv").toStdString();
    // In Latin-1 the byte E9 is é. In UTF-8 it opens a sequence of three bytes, and the line break
    // after it can't continue one, so the text is not valid UTF-8. The stream is a temporary, so
    // the file is closed and complete at the end of this statement.
    std::ofstream(latin1, std::ios::binary) << "term\ncaf\xe9\n";
    pane.setFileDialogs({[&](QWidget*) { return std::optional<std::string>(latin1); }, nullptr});
    pane.findChild<QPushButton*>("import")->click();
    settle(scheduler);
    EXPECT_EQ(model->notice.get(), std::string(DictionaryPaneModel::notUtf8Notice));
    EXPECT_TRUE(shows(pane, "not UTF-8"));
    EXPECT_EQ(service->terms.size(), 3u);

    // A file written by the pane comes back through the same button.
    const std::string exported = (dir.path() + "/dictionary.JSON").toStdString();
    // The name ends in capitals, and the import below must still take the file for JSON.
    ASSERT_TRUE(pane.exportTo(exported, PersonalizationFileFormat::json));
    // Emptying the service does not touch the list the model already holds, so the model is loaded
    // again before the import. The three terms left after the deletion then count as new.
    service->terms.clear();
    run(scheduler, model->load());
    pane.setFileDialogs({[&](QWidget*) { return std::optional<std::string>(exported); }, nullptr});
    pane.findChild<QPushButton*>("import")->click();
    settle(scheduler);
    EXPECT_EQ(model->notice.get(), "Added 3 terms.");

    // A spreadsheet's "CSV UTF-8" starts with a byte-order mark; its header
    // is still a header, not a term.
    const std::string spreadsheet = (dir.path() + "/terms.csv").toStdString();
    // The first three bytes are the mark, and the lines end in a carriage return and a line feed.
    // The escape \xBF stops before "term" because t is no hex digit; a header that began with a
    // letter from a to f would be read as part of the escape.
    std::ofstream(spreadsheet, std::ios::binary) << "\xEF\xBB\xBFterm,replacement\r\nquillotte,Quillotte\r\n";
    pane.setFileDialogs({[&](QWidget*) { return std::optional<std::string>(spreadsheet); }, nullptr});
    pane.findChild<QPushButton*>("import")->click();
    settle(scheduler);
    EXPECT_EQ(model->notice.get(), "Added 1 term.");
    // Three terms came back from the pane's own file, and the spreadsheet adds the fourth.
    ASSERT_EQ(service->terms.size(), 4u);
    EXPECT_EQ(service->terms.back().term, "quillotte");
    EXPECT_EQ(service->terms.back().replacement, "Quillotte");
}

// The snippets pane reads its files the same way: a file that cannot be
// read as UTF-8 text adds nothing and says why; a readable one imports.
TEST_F(PanesRender, ASnippetFileThatCannotBeReadAsTextImportsNothingAndSaysWhy) {
    auto model = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane pane(model, ViewEnvironment{});
    // The pane is not shown in this test. The import and its notice work through the model, so
    // they do not need it on screen.
    settle(scheduler);
    QTemporaryDir dir;
    const std::string latin1 = (dir.path() + "/latin1.json").toStdString();
    // Escapes are not read inside a raw string, so the single byte E9 goes in as a character
    // between two raw pieces.
    std::ofstream(latin1, std::ios::binary)
        << R"([{"trigger":"brb","expansion":"caf)" << '\xe9' << R"(","isEnabled":true}])";
    // A folder with the name of a JSON file is the second way to fail: the path exists, yet it
    // holds no text to read.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.json"));
    const std::size_t before = service->snippets.size();
    for (const std::string& path : {latin1, (dir.path() + "/folder.json").toStdString()}) {
        SCOPED_TRACE(path);
        pane.importFrom(path);
        settle(scheduler);
        EXPECT_TRUE(model->notice.get());
        // Compared with the count taken before the loop, so an entry let in by either path would
        // show.
        EXPECT_EQ(service->snippets.size(), before);
    }
    const std::string utf8 = (dir.path() + "/snippets.json").toStdString();
    std::ofstream(utf8, std::ios::binary) << R"([{"trigger":"brb","expansion":"café","isEnabled":true}])";
    pane.importFrom(utf8);
    settle(scheduler);
    EXPECT_EQ(model->notice.get(), "Added 1 snippet.");
    ASSERT_EQ(service->snippets.size(), before + 1);
    EXPECT_EQ(service->snippets.back().expansion, "café");
}

// The pane is drawn anew from what each load or save brings back, and the
// user may be pressing a button by then: each part waits for its release.
TEST_F(PanesRender, AReloadThatArrivesWhileAButtonIsDownKeepsItsClick) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(model, ViewEnvironment{});
    pane.resize(720, 1500);
    pane.show();
    settle(scheduler);

    // A QPointer turns null when its button is deleted, so the check after the reload can tell a
    // lost button from a kept one without touching freed memory.
    QPointer<QAbstractButton> remove = childrenOf<DictionaryRow>(pane)[0]->deleteButton();
    // Press and release are sent apart so that the reload falls between them; a click would leave
    // no gap for it.
    QTest::mousePress(remove, Qt::LeftButton);
    service->terms.push_back(term("Quillotte"));
    // Starts the load without waiting for it. The settle that follows runs it to its end while the
    // button is still held down.
    model->start(model->load());
    settle(scheduler);
    ASSERT_TRUE(remove && remove->isVisibleTo(&pane)) << "a term drawn anew under the pressed button";
    QTest::mouseRelease(remove, Qt::LeftButton);
    ASSERT_TRUE(pane.deleteConfirmation()) << "the click was lost";
    // Turned down, so that no term is deleted and the four seeded ones plus the new one make the 5
    // rows expected next.
    pane.deleteConfirmation()->reject();
    // Runs the event loop until the condition holds or two seconds have passed, so the redraw that
    // was held back may come at any moment after the release.
    ASSERT_TRUE(QTest::qWaitFor([&] { return childrenOf<DictionaryRow>(pane).size() == 5u; }, 2000))
        << "the terms did not follow the load once the button was up";

    // The same sequence again for a rule. Its row is looked for now, after the terms have been
    // redrawn, and by its text and not by a place in the list.
    QPointer<QAbstractButton> ignore;
    for (LearnedCorrectionRow* row : childrenOf<LearnedCorrectionRow>(pane))
        if (row->correction().before == "their") ignore = row->findChild<QAbstractButton*>("ignore");
    ASSERT_TRUE(ignore);
    QTest::mousePress(ignore, Qt::LeftButton);
    service->corrections.push_back(correction("quill yacht", "Quillotte", LearnedRuleState::suggested));
    model->start(model->load());
    settle(scheduler);
    ASSERT_TRUE(ignore && ignore->isVisibleTo(&pane)) << "a correction drawn anew under the pressed button";
    QTest::mouseRelease(ignore, Qt::LeftButton);
    settle(scheduler);
    // corrections[0] is "their". The rule pushed during the press went to the back, so the index
    // still holds.
    EXPECT_EQ(service->corrections[0].state, LearnedRuleState::ignored) << "the click was lost";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(pane, "quill yacht"); }, 2000))
        << "the corrections did not follow the load once the button was up";

    QPointer<QCheckBox> custom = pane.findChild<QCheckBox*>("usesCustomLanguageModel");
    ASSERT_TRUE(custom);
    QTest::mousePress(custom, Qt::LeftButton);
    // A new message from the engine is what makes the redraw of this part visible once the switch
    // is released.
    service->engine.customModelMessage = "Built from 5 terms and 121 dictations.";
    model->start(model->load());
    settle(scheduler);
    ASSERT_TRUE(custom && custom->isVisibleTo(&pane)) << "a switch drawn anew under the pressed button";
    QTest::mouseRelease(custom, Qt::LeftButton);
    settle(scheduler);
    // The fake sets its switches in setPreferences, so a true value here means that the click went
    // through the model to the service.
    EXPECT_TRUE(service->switches.usesCustomLanguageModel) << "the click was lost";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(pane, "Built from 5 terms and 121 dictations."); }, 2000))
        << "the switches did not follow the load once the button was up";
}

TEST_F(PanesRender, TheSnippetsPaneAndSheetCountCharactersAndSave) {
    auto model = SnippetsPaneModel::make(service, scheduler.main());
    ViewEnvironment english;
    // The count line groups its digits by locale, so the "4,000" expected below needs a fixed one.
    english.locale = "en_US";
    SnippetsPane pane(model, english);
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);
    const auto rows = childrenOf<SnippetRow>(pane);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->entry().trigger, "sig") << "most used first";
    // The stored text has line breaks in these places; the row shows them as spaces so that the
    // preview reads as one run of text.
    EXPECT_TRUE(shows(pane, "Best wishes, Zoë Çelik Zudavavoz Ltd"));
    EXPECT_TRUE(shows(pane, "{clipboard}"));
    keep(pane, "snippets-pane.png");

    pane.addButton()->click();
    settle(scheduler);
    ASSERT_TRUE(pane.sheet());
    auto& sheet = *pane.sheet();
    EXPECT_EQ(sheet.width(), SnippetEditorSheet::sheetWidth);
    sheet.triggerField()->setText("Sig");
    Q_EMIT sheet.triggerField()->textEdited("Sig");
    settle(scheduler);
    // "Sig" clashes with the stored "sig", so triggers are compared without regard to case, and
    // the message keeps the stored spelling.
    EXPECT_TRUE(shows(sheet, "There is already a snippet for \u201csig\u201d."));
    sheet.triggerField()->setText("thanks");
    Q_EMIT sheet.triggerField()->textEdited("thanks");
    // setPlainText makes the editor emit textChanged itself, so no signal is emitted by hand as it
    // is for the line edits.
    sheet.expansionEditor()->setPlainText("Merci 🙏🏽 Zoë");
    settle(scheduler);
    // "Merci" and its space make 6, the emoji 1, the next space 1 and "Zoë" 3, which is 11. The
    // skin tone is a code point of its own, so counting code points would give 12.
    EXPECT_EQ(sheet.countLine()->text(), "11 of 4,000") << "an emoji with its skin tone is one character";
    keep(sheet, "snippet-sheet.png");
    sheet.saveButton()->click();
    settle(scheduler);
    EXPECT_FALSE(pane.sheet());
    ASSERT_EQ(service->snippets.size(), 3u);
    EXPECT_EQ(service->snippets.back().expansion, "Merci 🙏🏽 Zoë");
}

// The toggles of the pane's grouped form are the platform's switches: the
// engine's and the two of learning from edits.
TEST_F(PanesRender, ThePanesTogglesAreSwitches) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(model, ViewEnvironment{});
    pane.resize(720, 1500);
    pane.show();
    settle(scheduler);
    for (const char* name : {"usesCustomLanguageModel", "learnsFromMyEdits", "watchesEdits"}) {
        SCOPED_TRACE(name);
        auto* toggle = pane.findChild<QCheckBox*>(name);
        ASSERT_TRUE(toggle);
        // The lookup as a QCheckBox comes first, so a missing toggle and one of the plain kind
        // fail on different lines.
        EXPECT_TRUE(dynamic_cast<SwitchToggle*>(toggle));
    }
}

// An engine switch saves the preferences whenever its value changes, by a
// click or by any other writer; coming on screen saves nothing.
TEST_F(PanesRender, AnEngineSwitchSavesWheneverItsValueChanges) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(model, ViewEnvironment{});
    pane.resize(720, 1500);
    pane.show();
    settle(scheduler);
    EXPECT_EQ(service->preferenceSaves, 0);
    auto* toggle = pane.findChild<QCheckBox*>("usesCustomLanguageModel");
    ASSERT_TRUE(toggle);
    toggle->click();
    settle(scheduler);
    EXPECT_EQ(service->preferenceSaves, 1);
    EXPECT_TRUE(service->switches.usesCustomLanguageModel);
    // The whole set is copied and one value changed, so the other preferences stay as they are.
    // Setting it on the model plays the other writer, with no widget touched.
    PersonalizationPreferences elsewhere = model->preferences.get();
    elsewhere.usesCustomLanguageModel = false;
    model->preferences.set(elsewhere);
    settle(scheduler);
    // One save for the click and one for the change made elsewhere. A switch that saved again when
    // it was redrawn would push the count past 2.
    EXPECT_EQ(service->preferenceSaves, 2);
    EXPECT_FALSE(service->switches.usesCustomLanguageModel);
}

// The two panes look like the other settings panes: section headers and
// footers stand in line with the rows' texts, and the snippets' Add is
// framed as the Import and Export beside it are. With no terms, the
// dictionary still says what the model takes: "0 of your words".
TEST_F(PanesRender, TheDictionaryAndSnippetsPanesLineUpWithTheOtherPanes) {
    // Changed before the models are made, so the first load already finds no terms.
    service->terms.clear();
    service->engine.biasPhraseCount = 0;
    auto dictionaryModel = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane dictionary(dictionaryModel, ViewEnvironment{});
    auto snippetsModel = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane snippets(snippetsModel, ViewEnvironment{});
    // A braced list in a for loop needs one type for its elements, so both panes are cast to
    // QWidget.
    for (QWidget* pane : {static_cast<QWidget*>(&dictionary), static_cast<QWidget*>(&snippets)}) {
        pane->resize(560, 1200);
        pane->show();
    }
    settle(scheduler);
    EXPECT_TRUE(shows(dictionary, "Whisper takes 0 of your words as hints"));
    EXPECT_TRUE(dictionary.findChild<QCheckBox*>("usesCustomLanguageModel")) << "the section keeps its switches";
    for (QWidget* pane : {static_cast<QWidget*>(&dictionary), static_cast<QWidget*>(&snippets)}) {
        SCOPED_TRACE(pane->objectName().toStdString());
        for (auto* section : childrenOf<PaneSection>(*pane)) {
            // Measured from the box around the rows and not from the pane's edge, so the 16 is the
            // inset inside the box whatever margin the pane puts around it.
            const int rowsLeft = section->rows()->mapTo(pane, QPoint()).x();
            for (const char* name : {"sectionHeader", "sectionFooter"}) {
                // A section may have no header or no footer, so a missing one is passed over and
                // not counted as a failure.
                if (auto* text = section->findChild<QWidget*>(name)) {
                    EXPECT_EQ(text->mapTo(pane, QPoint()).x() - rowsLeft, 16) << name;
                }
            }
        }
    }
    // A plain symbol button would also be a QAbstractButton, so the type is what shows that this
    // one has a push button's frame.
    EXPECT_TRUE(qobject_cast<QPushButton*>(snippets.addButton())) << "the snippets' Add is not framed";
}

// Flipping a snippet's switch shows nothing new until the reloaded list
// draws the row again with the stored flag.
TEST_F(PanesRender, ASnippetsSwitchFollowsTheStoreNotTheClick) {
    auto model = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane pane(model, ViewEnvironment{});
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);
    // Finds the switch anew on each call, because a reload draws new rows and a pointer kept from
    // before could belong to a deleted one. The pointer sig below is last used before the settle.
    auto switchOf = [&](const std::string& trigger) -> QAbstractButton* {
        for (auto* row : childrenOf<SnippetRow>(pane))
            if (row->entry().trigger == trigger) return row->findChild<QAbstractButton*>("inUse");
        return nullptr;
    };
    QAbstractButton* sig = switchOf("sig");
    ASSERT_TRUE(sig);
    ASSERT_TRUE(sig->isChecked());
    sig->click();
    EXPECT_TRUE(sig->isChecked()) << "the click alone changes nothing on screen";
    settle(scheduler);
    ASSERT_TRUE(switchOf("sig"));
    EXPECT_FALSE(switchOf("sig")->isChecked()) << "the reloaded list shows the stored flag";
    EXPECT_FALSE(service->snippets[0].isEnabled);

    // From here on the fake rejects the save and keeps the stored flag at false, so the click's
    // attempt to turn the snippet on must leave the switch off.
    service->refusal = "The store is not open.";
    switchOf("sig")->click();
    settle(scheduler);
    EXPECT_FALSE(switchOf("sig")->isChecked()) << "a refused change shows the stored flag again";
}

// A snippet's pencil and trash are plain buttons: the symbol alone, on the
// row's own ground, with no capsule behind it; the trash in red.
// A term's star, edit and delete are plain buttons: the symbol alone, with
// no capsule drawn around it.
TEST_F(PanesRender, ATermsStarEditAndDeleteAreThePlatformsPlainButtons) {
    auto model = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane pane(model, ViewEnvironment{});
    pane.resize(720, 1500);
    pane.show();
    settle(scheduler);
    const auto rows = childrenOf<DictionaryRow>(pane);
    ASSERT_FALSE(rows.empty());
    DictionaryRow* row = rows[0];
    // The filled star and the label "Starred" expected below hold for a starred term, and
    // Kubernetes, the first row, is the one seeded that way.
    ASSERT_TRUE(row->entry().isStarred);
    QImage picture(row->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    row->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    struct Case {
        QAbstractButton* button;
        const char* symbol;
        bool destructive;
        std::string label;
    };
    const std::string& term = row->entry().term;
    for (const Case& c : {Case{row->starButton(), "star.fill", false, "Starred"},
                          Case{row->editButton(), "pencil", false, "Edit " + term},
                          Case{row->deleteButton(), "trash", true, "Delete " + term}}) {
        SCOPED_TRACE(c.symbol);
        auto* button = dynamic_cast<PlainSymbolButton*>(c.button);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->symbol(), c.symbol);
        EXPECT_EQ(button->isDestructive(), c.destructive);
        EXPECT_EQ(button->accessibleName().toStdString(), c.label);
        // The two points tested lie 2 pixels in from the left and right ends at half the height,
        // where a capsule's fill would cover them. The row is drawn on a transparent picture, so
        // any fill would raise the alpha above 0.
        const QRect area(button->mapTo(row, QPoint()), button->size());
        for (const QPoint corner :
             {area.topLeft() + QPoint(2, area.height() / 2), area.topRight() + QPoint(-2, area.height() / 2)})
            EXPECT_EQ(qAlpha(picture.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
}

TEST_F(PanesRender, ASnippetsEditAndDeleteAreThePlatformsPlainButtons) {
    auto model = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane pane(model, ViewEnvironment{});
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);
    const auto rows = childrenOf<SnippetRow>(pane);
    ASSERT_FALSE(rows.empty());
    QImage picture(rows[0]->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    rows[0]->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    for (const char* name : {"edit", "delete"}) {
        SCOPED_TRACE(name);
        auto* button = rows[0]->findChild<PlainSymbolButton*>(name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isDestructive(), std::string(name) == "delete");
        EXPECT_EQ(button->accessibleName().toStdString(),
                  std::string(name == std::string("edit") ? "Edit " : "Delete ") + "sig");
        const QRect area(button->mapTo(rows[0], QPoint()), button->size());
        // Just inside the button's corners, where a capsule would be filled.
        for (const QPoint corner :
             {area.topLeft() + QPoint(2, area.height() / 2), area.topRight() + QPoint(-2, area.height() / 2)})
            EXPECT_EQ(qAlpha(picture.pixel(corner)), 0) << corner.x() << "," << corner.y();
        // A button that drew nothing would also pass the check for a clear ground, so the pixels
        // with any alpha are counted, and more than 10 are asked for.
        int inked = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) inked += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(inked, 10) << "the symbol is drawn";
    }
}

// The snippet sheet keeps 14 points between its shown parts (a problem line
// that is not there takes no space), outlines its editor in a 1-point
// rounded rectangle, and lines up the digits of its counts.
TEST_F(PanesRender, TheSnippetSheetSpacesItsPartsAndOutlinesItsEditor) {
    auto model = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane pane(model, ViewEnvironment{});
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);
    const auto rows = childrenOf<SnippetRow>(pane);
    ASSERT_FALSE(rows.empty());
    auto* uses = dynamic_cast<TextBlock*>(rows[0]->findChild<QWidget*>("uses"));
    ASSERT_TRUE(uses);
    EXPECT_TRUE(uses->style().tabularDigits);
    auto* inUse = rows[0]->findChild<QWidget*>("inUse");
    ASSERT_TRUE(inUse);
    // The row holds the count and then the switch, so the gap runs from the last pixel of the
    // count to the first of the switch.
    EXPECT_EQ(inUse->geometry().left() - uses->geometry().right() - 1, 10) << "a snippet's parts stand 10 apart";
    auto* toggle = dynamic_cast<SwitchToggle*>(inUse);
    ASSERT_TRUE(toggle) << "the in-use control is a switch";
    EXPECT_EQ(toggle->controlSize(), SwitchToggle::Size::mini);
    EXPECT_EQ(toggle->size(), SwitchToggle::trackSize(SwitchToggle::Size::mini));
    EXPECT_EQ(rows[0]->layout()->contentsMargins().top(), 2);
    // A placeholder's explanation stands 10 points after its token.
    QWidget *token = nullptr, *explanation = nullptr;
    for (auto* block : childrenOf<TextBlock>(pane)) {
        if (block->text() == "{date}") token = block;
        if (block->text() == "Today's date.") explanation = block;
    }
    ASSERT_TRUE(token && explanation);
    EXPECT_EQ(explanation->geometry().left() - token->geometry().right() - 1, 10);

    pane.addButton()->click();
    settle(scheduler);
    ASSERT_TRUE(pane.sheet());
    auto& sheet = *pane.sheet();
    sheet.show();
    settle(scheduler);
    EXPECT_TRUE(sheet.countLine()->style().tabularDigits);
    auto* outline = sheet.findChild<QWidget*>("expansionOutline");
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->isAncestorOf(sheet.expansionEditor()));
    EXPECT_GE(outline->height(), 140);
    const QImage drawn = outline->grab().toImage();
    EXPECT_GT(qAlpha(drawn.pixel(drawn.width() / 2, 0)), 0) << "the outline's top edge is stroked";
    // A continuous corner of 6 points runs further along the edge than a
    // circular one: the top edge reaches its full stroke only past 6 points.
    QImage stroke(outline->size(), QImage::Format_ARGB32_Premultiplied);
    stroke.fill(Qt::transparent);
    // Empty flags leave out both the window's ground and the children, so the picture holds what
    // the outline paints itself and the editor inside can't cover its edge.
    outline->render(&stroke, QPoint(), QRegion(), QWidget::RenderFlags());
    const int fullStroke = qAlpha(stroke.pixel(stroke.width() / 2, 0));
    ASSERT_GT(fullStroke, 0);
    // Walks along the top row from the left to the first pixel as opaque as the one in the middle.
    // That middle pixel also bounds the walk, so it ends even if no earlier pixel reaches the full
    // stroke.
    int straightFrom = 0;
    while (straightFrom < stroke.width() / 2 && qAlpha(stroke.pixel(straightFrom, 0)) < fullStroke) ++straightFrom;
    // A circular corner of 6 points would have its full stroke from about pixel 6, so a start at 7
    // or before still counts as circular.
    EXPECT_GT(straightFrom, 6 + 1) << "the editor's outline has continuous corners";
    // The trigger field, then "Expansion" 14 points below it with no problem between.
    auto* caption = [&]() -> QWidget* {
        for (auto* block : childrenOf<TextBlock>(sheet))
            if (block->text() == "Expansion") return block;
        return nullptr;
    }();
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->geometry().top() - sheet.triggerField()->geometry().bottom() - 1, 14);
    const int before = sheet.height();
    sheet.triggerField()->setText("sig");
    Q_EMIT sheet.triggerField()->textEdited("sig");
    settle(scheduler);
    EXPECT_GT(sheet.height(), before) << "the problem line grows the sheet";
    // The growth must go to the problem line, so the buttons still end 20 above the bottom edge.
    EXPECT_EQ(sheet.height() - sheet.saveButton()->geometry().bottom() - 1, 20);
}

// An export that cannot be written says so under the buttons instead of
// passing for done, and a file that was written is whole. The settings
// window heads each pane with its title, so the panes draw none of their own.
TEST_F(PanesRender, AnExportThatCannotBeWrittenSaysSoAndThePanesDrawNoTitleOfTheirOwn) {
    QTemporaryDir dir;
    // The folder is not created, so the file can't be opened there, whatever rights the user
    // running the tests has.
    const std::string nowhere = (dir.path() + "/no such folder/export.csv").toStdString();
    const std::string written = (dir.path() + "/export.json").toStdString();
    auto dictionaryModel = DictionaryPaneModel::make(service, scheduler.main());
    DictionaryPane dictionary(dictionaryModel, ViewEnvironment{});
    auto snippetsModel = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane snippets(snippetsModel, ViewEnvironment{});
    using SavePath = std::function<std::optional<std::string>(QWidget*, PersonalizationFileFormat, const std::string&)>;
    // Puts both panes behind one shape, as their models have different types, so the loop can set
    // the dialog and read the notice without knowing which pane it has.
    struct Pane {
        QWidget* widget;
        Observable<std::optional<std::string>>* notice;
        std::function<void(SavePath)> setSavePath;
        const char* title;
    };
    const Pane panes[] = {
        {&dictionary, &dictionaryModel->notice,
         [&](SavePath save) {
             dictionary.setFileDialogs({nullptr, save});
         },
         "Dictionary"},
        {&snippets, &snippetsModel->notice,
         [&](SavePath save) {
             snippets.setFileDialogs({nullptr, save});
         },
         "Snippets"},
    };
    for (const Pane& pane : panes) {
        SCOPED_TRACE(pane.title);
        pane.widget->resize(720, 1200);
        pane.widget->show();
        settle(scheduler);
        // The word may well stand in a smaller text, so a block counts as a title only when it has
        // the exact text and is at least as large as a page title.
        for (auto* block : childrenOf<TextBlock>(*pane.widget))
            EXPECT_FALSE(block->text() == pane.title && block->style().size >= EditorialStyles::pageTitle({}).size)
                << "a page title of its own";

        // The dialog below captures this by reference, so giving it a new value changes the answer
        // without setting the dialog again. It lives for one turn of the loop, and so does the use
        // of that dialog.
        std::string path = nowhere;
        pane.setSavePath(
            [&](QWidget*, PersonalizationFileFormat, const std::string&) { return std::optional<std::string>(path); });
        pane.widget->findChild<QPushButton*>("exportCSV")->click();
        settle(scheduler);
        EXPECT_EQ(pane.notice->get(), std::string(PersonalizationFiles::cannotWriteNotice));
        EXPECT_TRUE(shows(*pane.widget, "The export could not be written."));
        EXPECT_FALSE(std::filesystem::exists(nowhere));

        // Cleared first, so that an empty notice after the second export means that this export
        // reported nothing, and not that the first failure was still standing.
        pane.notice->set(std::nullopt);
        path = written;
        pane.widget->findChild<QPushButton*>("exportJSON")->click();
        settle(scheduler);
        EXPECT_EQ(pane.notice->get(), std::nullopt);
        // Both panes export to this one path, so the second turn of the loop writes over a file
        // that is already there.
        EXPECT_TRUE(std::filesystem::file_size(written) > 0);
        pane.widget->hide();
    }
}

// The list is drawn anew from what each load or save brings back: a row's
// button held by then keeps its click.
TEST_F(PanesRender, ASnippetReloadThatArrivesWhileAButtonIsDownKeepsItsClick) {
    auto model = SnippetsPaneModel::make(service, scheduler.main());
    SnippetsPane pane(model, ViewEnvironment{});
    pane.resize(720, 900);
    pane.show();
    settle(scheduler);

    // The first row is "sig", the most used, and it is this snippet that the sheet has to open
    // with after the reload.
    QPointer<QAbstractButton> edit = childrenOf<SnippetRow>(pane)[0]->findChild<QAbstractButton*>("edit");
    ASSERT_TRUE(edit);
    QTest::mousePress(edit, Qt::LeftButton);
    service->snippets.push_back(snippet("thanks"));
    model->start(model->load());
    settle(scheduler);
    ASSERT_TRUE(edit && edit->isVisibleTo(&pane)) << "drawn anew under the pressed button";
    QTest::mouseRelease(edit, Qt::LeftButton);
    settle(scheduler);
    ASSERT_TRUE(pane.sheet()) << "the click was lost";
    // The click must act on the snippet that was pressed, not on one that the reload may have put
    // in its place.
    EXPECT_EQ(pane.sheet()->triggerField()->text(), "sig");
    // Two snippets were seeded and one came with the reload. The list may take them in at any
    // moment after the release, so the count is waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return childrenOf<SnippetRow>(pane).size() == 3u; }, 2000))
        << "the list did not follow the load once the button was up";
}

} // namespace
} // namespace quillotte::testing
