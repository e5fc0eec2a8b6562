// The Rules page as the main window makes it: its header follows the next
// dictation's kind wherever it is chosen (the tray, Home) while it is shown.
#include "ZudavavozIze/Rules/RulesPages.h"
#include "DictationData/tests/support/PersonalizationFixture.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Rules/RulesStrings.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Formatting/AppFormattingCenter.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace quillotte {
namespace {

class RulesPageHeader : public testing::PersonalizationTest {
protected:
    AppSettings settings{SettingsStore::inMemory()};
    AppFormattingCenter center{std::make_shared<ToneOverrideSlot>()};

    // The normal rules' own card also bears their name.
    int shown(const QWidget& page, const QString& text) const {
        int n = 0;
        for (const QWidget* w : page.findChildren<QWidget*>())
            if (const auto* block = dynamic_cast<const TextBlock*>(w))
                n += block->text() == text && block->isVisibleTo(&page);
        return n;
    }
};

TEST_F(RulesPageHeader, FollowsTheNextDictationsKindChosenElsewhere) {
    quillotte::testing::ensureApplication();
    RulesPages::Services services;
    services.store = store;
    services.formatting = [this] { return &center; };
    services.settings = &settings;
    services.main = &scheduler.main();
    std::unique_ptr<QWidget> page(RulesPages::makeRulesPage(services));
    page->resize(900, 700);
    page->show();
    scheduler.runUntilIdle();
    QApplication::processEvents();
    const int normal = shown(*page, "Normal rules");
    const QString email = QString::fromStdString(center.label(KindChoice::builtIn(AppCategory::email)));
    const int emails = shown(*page, email);
    ASSERT_GE(normal, 2);

    center.setNextDictationTone(AppCategory::email);
    EXPECT_EQ(shown(*page, email), emails + 1);
    EXPECT_EQ(shown(*page, "Normal rules"), normal - 1);
    center.setNextDictationTone(std::nullopt);
    EXPECT_EQ(shown(*page, "Normal rules"), normal);
}

// The note that the page's rules are not read is true of the engine that
// cleans up: the rules chosen, or the rules standing in for a clean-up model
// that is not in place; a model in place reads them.
TEST_F(RulesPageHeader, TheNotReadNoteSaysWhetherTheRulesAreRead) {
    quillotte::testing::ensureApplication();
    struct Case {
        const char* name;
        const char* engine;
        bool modelMissing;
        bool noteShown;
    };
    // clang-format off
    const Case cases[] = {
        {"modelInPlace",       "apple.on-device",     false, false},
        {"modelMissing",       "apple.on-device",     true,  true},
        {"privateCloudMissing","apple.private-cloud", true,  true},
        {"rulesChosen",        "rule-based",          false, true},
    };
    // clang-format on
    const QString note =
        QString::fromUtf8(RulesStrings::notReadNote.data(), qsizetype(RulesStrings::notReadNote.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.cleanupEngineIdentifier = std::string(c.engine);
        RulesPages::Services services;
        services.store = store;
        services.settings = &settings;
        services.main = &scheduler.main();
        services.cleanupModelIsMissing = [&c] { return c.modelMissing; };
        std::unique_ptr<QWidget> page(RulesPages::makeRulesPage(services));
        page->resize(900, 700);
        page->show();
        scheduler.runUntilIdle();
        QApplication::processEvents();
        EXPECT_EQ(shown(*page, note), c.noteShown ? 1 : 0);
    }
}

} // namespace
} // namespace quillotte
