// The voice-training course through the running program on the test
// desktop: Voice opened from the main window's sidebar, the preflight
// passed, the short set read aloud into the test microphone (espeak-ng's
// reading of each sentence, played at real time) with the page's keys, the
// sound map shown from the takes the recogniser heard, and after a restart
// the takes read back with the short set done and level 1 open. On the map
// a missed word is added to the dictionary (the store holds it), and the
// score's code is read back as text and from the QR square of the picture
// Share copies.
#include "DictationCore/Teach/ShortSetMap.h"
#include "DictationCore/Teach/SoundCoverage.h"
#include "DictationCore/Teach/TeachPathState.h"
#include "DictationCore/Teach/TeachSet.h"
#include "DictationCore/Teach/TeachStorage.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationCore/Teach/VoiceScore.h"
#include "DictationCore/Teach/VoiceSets.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationUI/tests/support/QrReader.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "ZudavavozIze/tests/desktop/Shell/ShellWindows.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::AppProcess;
using testing::eventually;

constexpr unsigned keyDown = 116;
constexpr unsigned keyReturn = 36;
constexpr unsigned keySpace = 65;
constexpr unsigned keyEscape = 9;

class VoiceCourse : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (std::system("command -v espeak-ng > /dev/null") != 0) GTEST_SKIP() << "needs espeak-ng";
        desktop = testing::X11TestDesktop::connect();
        ASSERT_TRUE(desktop);
        home = fs::temp_directory_path() / ("quillotte-voice-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "config");
        fs::create_directories(home / "recordings");
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.onboarding.completed", platform::DefaultsValue(true)));
        // The sentence is not read aloud first: the microphone is the only voice.
        ASSERT_TRUE(defaults->setValue("dictation.teach.hearFirst", platform::DefaultsValue(false)));
        ASSERT_TRUE(defaults->setValue("dictation.teach.preflight", platform::DefaultsValue(true)));
    }
    void TearDown() override {
        app.reset();
        std::error_code error;
        if (!home.empty()) fs::remove_all(home, error);
    }

    // espeak-ng reading the sentence, at the microphone's format, with a
    // moment of quiet before (the microphone opening) and after.
    std::optional<fs::path> reading(const VoiceSentence& sentence, std::size_t i) const {
        const fs::path raw = home / "recordings" / ("raw-" + std::to_string(i) + ".wav");
        const fs::path out = home / "recordings" / ("sentence-" + std::to_string(i) + ".wav");
        std::string text = sentence.text;
        for (char& c : text)
            if (c == '\'' || c == '"') c = ' ';
        const std::string say = "espeak-ng -s 150 -w '" + raw.string() + "' '" + text + "'";
        const std::string pad = "sox -q '" + raw.string() + "' -r 16000 -c 1 -b 16 '" + out.string() + "' pad 0.6 0.8";
        if (std::system(say.c_str()) != 0 || std::system(pad.c_str()) != 0) return std::nullopt;
        return out;
    }

    void start() {
        app = AppProcess::start({{}, {{"QUILLOTTE_LOG_LEVEL", "info"}}, home});
        ASSERT_TRUE(app);
        ASSERT_TRUE(app->waitForLog("status item installed"));
    }
    // The main window from the tray's menu, then the Voice page from the sidebar.
    void openVoice() {
        std::optional<testing::ShellWindow> icon;
        ASSERT_TRUE(icon = testing::waitForTrayIcon(desktop->display(), app->pid()));
        testing::clickCentre(desktop->display(), *icon, 3);
        ASSERT_TRUE(eventually([&] { return testing::popupOf(desktop->display(), app->pid()).has_value(); }));
        for (int i = 0; i < 3; ++i) desktop->tap(keyDown); // "Show Quillotte Window"
        desktop->tap(keyReturn);
        ASSERT_TRUE(eventually([&] { return (window = testing::mainWindowOf(desktop->display(), app->pid())).has_value(); }));
        desktop->makeFrontmost(window->id);
        for (const char* page : {"history", "insights", "voice"}) {
            desktop->tap(keyDown);
            ASSERT_TRUE(app->waitForLog(std::string("main window page ") + page)) << page;
        }
        ASSERT_TRUE(app->waitForLog("voice page front"));
    }
    // Start asks for the preflight first; its Start runs the held set.
    void startThroughThePreflight() {
        desktop->tap(keyReturn);
        ASSERT_TRUE(app->waitForLog("voice sheet preflight"));
        auto preflight = windowNamed("Before you start");
        ASSERT_TRUE(preflight);
        desktop->makeFrontmost(preflight->id);
        desktop->tap(keyReturn);
        ASSERT_TRUE(app->waitForLog("voice page session"));
        desktop->makeFrontmost(window->id);
    }
    std::optional<testing::ShellWindow> windowNamed(const std::string& name) {
        std::optional<testing::ShellWindow> found;
        eventually([&] {
            for (const auto& w : testing::windowsOf(desktop->display(), app->pid()))
                if (w.name == name && w.isViewable && !w.isInTray) found = w;
            return found.has_value();
        });
        return found;
    }

    std::unique_ptr<testing::X11TestDesktop> desktop;
    fs::path home;
    std::unique_ptr<AppProcess> app;
    std::optional<testing::ShellWindow> window;
};

TEST_F(VoiceCourse, TheShortSetReadIntoTheMicrophoneMakesTheSoundMapAndIsThereAfterARestart) {
    const std::optional<VoiceSets>& sets = VoiceSets::fromResource();
    ASSERT_TRUE(sets);
    const std::vector<VoiceSentence>& sentences = sets->shortSet;
    ASSERT_EQ(sentences.size(), 20u);
    std::vector<fs::path> readings;
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        auto wav = reading(sentences[i], i);
        ASSERT_TRUE(wav) << sentences[i].text;
        readings.push_back(*wav);
    }

    start();
    openVoice();
    ASSERT_TRUE(app->waitForLog("voice takes read: 0 of the short set, level 1 current"));

    ASSERT_NO_FATAL_FAILURE(startThroughThePreflight());

    const testing::DesktopMicrophone microphone;
    // Each key waits until the page shows what it acts on.
    for (std::size_t i = 0; i < readings.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string sentence = "voice controls: sentence " + std::to_string(i + 1);
        ASSERT_TRUE(app->waitForCount(sentence + " to record", 1)) << app->log();
        desktop->tap(keySpace); // record
        ASSERT_TRUE(app->waitForCount("voice take recording", i + 1));
        // The microphone opens with the take; the reading's lead-in covers it.
        microphone.queue(readings[i]);
        ASSERT_TRUE(microphone.waitUntilPlayed(readings[i]));
        desktop->tap(keySpace); // finish the take
        ASSERT_TRUE(app->waitForCount("voice take stored, sentence " + std::to_string(i + 1) + ", kept", 1,
                                      std::chrono::seconds(60)))
            << app->log();
        ASSERT_TRUE(app->waitForCount(sentence + " can go on", 1)) << app->log();
        desktop->tap(keyReturn); // next, and after the last the map
    }
    ASSERT_TRUE(app->waitForLog("voice page map")) << app->log();
    std::smatch numbers;
    const std::string log = app->log();
    ASSERT_TRUE(std::regex_search(log, numbers, std::regex("voice map: ([0-9]+) of ([0-9]+) words heard, ([0-9]+) missed")))
        << log;
    const int landed = std::stoi(numbers[1]);
    const int said = std::stoi(numbers[2]);
    EXPECT_GT(said, 100) << "every sentence's words count";
    EXPECT_GT(landed, 0) << "the recogniser heard some words of the readings";
    EXPECT_LT(landed, said);
    EXPECT_GT(std::stoi(numbers[3]), 0) << "the words it missed are listed";
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR")) {
        // The window as the map is drawn: once it no longer shows the session.
        const std::string shot = std::string(dir) + "/voice-map-after-the-short-set.png";
        const auto picture = [&] {
            testing::saveScreenArea(desktop->display(), window->x, window->y, window->width, window->height, shot);
            std::ifstream in(shot, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)), {});
        };
        const std::string session = picture();
        eventually([&] { return picture() != session; }, std::chrono::seconds(5));
    }

    // The takes are on disk, each with its audio.
    TeachStorage storage(home / "data");
    const auto stored = storage.loadTakes(TeachSet::shortSet());
    ASSERT_EQ(stored.size(), 20u);
    for (const TeachTake& take : stored) {
        ASSERT_TRUE(take.audioFileName) << take.sentenceID;
        EXPECT_TRUE(fs::exists(storage.folder(TeachSet::shortSet()) / *take.audioFileName)) << *take.audioFileName;
    }

    // "Add" on the first word the map offers (worked out here from the
    // stored takes) puts it in the dictionary.
    const std::optional<ShortSetMap> built = ShortSetMap::build(stored, sentences);
    ASSERT_TRUE(built);
    std::optional<std::string> word;
    for (const MissedWord& missed : built->map.missedWords)
        if (missed.heard && !missed.heard->empty()) {
            word = missed.word;
            break;
        }
    ASSERT_TRUE(word) << "a missed word the recogniser heard as another word";
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Add, " + *word));
    })) << *word;
    ASSERT_TRUE(app->waitForLog("voice dictionary read: 1 words, 0 pairs")) << app->log();

    // The score's code: one word added, the short set's sounds, no level yet.
    const VoiceScore expected =
        VoiceScore::current(TeachPathState{stored}, SoundCoverage(stored, sets->sentencesByID()), 1, 0, "");
    ASSERT_TRUE(eventually(
        [&] { return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Your score")); }));
    ASSERT_TRUE(app->waitForLog("voice sheet score"));
    std::optional<std::string> code;
    testing::AccessibleElement scoreCode("KT");
    scoreCode.window = "Your score";
    scoreCode.startingWith();
    ASSERT_TRUE(eventually([&] { return (code = testing::AccessibleTree(app->pid()).name(scoreCode)).has_value(); }));
    EXPECT_EQ(*code, VoiceCode::encode(expected));
    const auto decoded = VoiceCode::decode(*code);
    ASSERT_TRUE(decoded) << *code;
    EXPECT_EQ(*decoded, expected);
    // The square of the picture that Share copies, read by a QR reader.
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Share", "Your score"));
    }));
    ASSERT_TRUE(eventually(
        [&] { return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Copy image")); }));
    const fs::path picture = home / "shared.png";
    std::optional<std::string> read;
    eventually([&] {
        const std::string paste =
            "xclip -o -selection clipboard -t image/png > '" + picture.string() + "' 2> /dev/null";
        if (std::system(paste.c_str()) != 0) return false;
        read = testing::readQr(QImage(QString::fromStdString(picture.string())));
        return read.has_value();
    });
    ASSERT_TRUE(read) << "no QR square in the shared picture";
    EXPECT_EQ(*read, *code);
    ASSERT_TRUE(eventually(
        [&] { return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Done")); }));
    ASSERT_TRUE(eventually([&] {
        return testing::AccessibleTree(app->pid()).press(testing::AccessibleElement::button("Close", "Your score"));
    }));
    ASSERT_TRUE(eventually(
        [&] { return !testing::AccessibleTree(app->pid()).has(testing::AccessibleElement::button("Copy the code")); }));
    desktop->makeFrontmost(window->id);

    desktop->tap(keyEscape); // the map closes onto the front page
    ASSERT_TRUE(app->waitForCount("voice page front", 2));

    // The takes, their index and the store are the user's alone.
    EXPECT_EQ(testing::openToOthers(home / "data"), std::vector<std::string>{});

    // After a restart the takes are read back: the short set is done and
    // level 1 is open on the path.
    ASSERT_TRUE(app->terminate());
    app.reset();
    // The word is in the store the application keeps.
    auto store =
        SqliteDatabase::open((home / "data" / "Store" / "Synced.sqlite").string(), SqliteDatabase::Mode::readOnly);
    ASSERT_TRUE(store);
    auto terms = store->prepare(R"(SELECT count(*) FROM "DictionaryTerm" WHERE "term" = ?)");
    ASSERT_TRUE(terms);
    terms->bind(0, std::string_view(*word));
    const auto row = terms->step();
    ASSERT_TRUE(row && *row);
    EXPECT_EQ(terms->columnInteger(0), 1) << *word;
    start();
    openVoice();
    EXPECT_TRUE(app->waitForLog("voice takes read: 20 of the short set, level 1 current")) << app->log();
}

// With "Hear each sentence first" on, Record first has the sentence read
// out by the system voice: the button keeps its title, so the page says
// what is happening. Then the take records: the button says what ends it,
// and the level line stays flat over the microphone's silence and moves
// once the reading plays into it.
TEST_F(VoiceCourse, TheSentenceReadOutFirstIsShownAndTheLevelLineFollowsTheTakeThatFollows) {
    {
        auto defaults = platform::JsonFileUserDefaults::open(home / "config" / "defaults.json");
        ASSERT_TRUE(defaults);
        ASSERT_TRUE(defaults->setValue("dictation.teach.hearFirst", platform::DefaultsValue(true)));
    }
    const std::optional<VoiceSets>& sets = VoiceSets::fromResource();
    ASSERT_TRUE(sets);
    const std::optional<fs::path> wav = reading(sets->shortSet.front(), 0);
    ASSERT_TRUE(wav);
    start();
    openVoice();
    ASSERT_NO_FATAL_FAILURE(startThroughThePreflight());
    ASSERT_TRUE(app->waitForCount("voice controls: sentence 1 to record", 1)) << app->log();

    const auto tree = [&] { return testing::AccessibleTree(app->pid()); };
    const auto button = [](const std::string& name) { return testing::AccessibleElement::button(name, "Quillotte"); };
    testing::AccessibleElement level(TeachStrings::text(TeachStrings::Key::sessionAccessibilityLevel));
    level.window = "Quillotte";
    std::optional<testing::ScreenBox> bar;
    ASSERT_TRUE(eventually([&] { return (bar = tree().screenBox(level)).has_value(); }));
    ASSERT_LE(bar->height, 4) << "the session's level line";
    ASSERT_GT(bar->width, 100);
    // The share of the line's pixels in the meter's fill, against its right
    // end, which stays the quiet track below a full reading.
    // The line is found again at each look: the page lays its controls out
    // anew as the take moves from reading out to recording.
    const auto lit = [&] {
        if (const auto now = tree().screenBox(level)) bar = now;
        const QImage line = testing::screenArea(desktop->display(), bar->x, bar->y + bar->height / 2, bar->width, 1);
        if (line.isNull()) return -1.0;
        const QRgb track = line.pixel(line.width() - 1, 0);
        int count = 0;
        for (int x = 0; x < line.width(); ++x) count += line.pixel(x, 0) != track;
        return double(count) / line.width();
    };

    // With QUILLOTTE_SCREENSHOT_DIR set (scripts/screenshots.sh), the window
    // while the sentence is read out and while the take hears the reading.
    const auto keep = [&](const char* name) {
        const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR");
        if (!dir) return;
        const QImage now = testing::screenArea(desktop->display(), window->x, window->y, window->width, window->height);
        EXPECT_TRUE(now.save(QString::fromStdString(std::string(dir) + "/" + name))) << name;
    };

    std::optional<testing::ScreenBox> recordBefore;
    ASSERT_TRUE(eventually([&] { return (recordBefore = tree().screenBox(button("Record"))).has_value(); }));
    desktop->tap(keySpace); // record: the sentence is read out first
    ASSERT_TRUE(app->waitForLog("voice controls: sentence 1 hearing")) << app->log();
    EXPECT_TRUE(eventually([&] { return tree().has(TeachStrings::text(TeachStrings::Key::sessionHearing)); }));
    // The page makes room for the line: the button above it keeps its height.
    EXPECT_TRUE(eventually([&] {
        const std::optional<testing::ScreenBox> record = tree().screenBox(button("Record"));
        return record && record->height >= recordBefore->height;
    })) << "the controls are squeezed under the line";
    EXPECT_EQ(app->countInLog("voice take recording"), 0u);
    keep("voice-session-hearing.png");

    ASSERT_TRUE(app->waitForLog("voice take recording")) << app->log();
    ASSERT_TRUE(eventually([&] { return tree().has(button("Finish the take")); }));
    EXPECT_FALSE(tree().has(TeachStrings::text(TeachStrings::Key::sessionHearing)));
    EXPECT_EQ(lit(), 0) << "the microphone hears only silence so far";
    const testing::DesktopMicrophone microphone;
    microphone.queue(*wav);
    EXPECT_TRUE(eventually([&] { return lit() > 0.2; }, std::chrono::seconds(10))) << "the line never moved";
    keep("voice-session-recording.png");
    ASSERT_TRUE(microphone.waitUntilPlayed(*wav));
    desktop->tap(keySpace); // finish the take
    ASSERT_TRUE(app->waitForCount("voice take stored, sentence 1, kept", 1, std::chrono::seconds(60))) << app->log();
    EXPECT_TRUE(eventually([&] { return lit() == 0; })) << "the line rests after the take";
}

} // namespace
} // namespace quillotte
