// The chord recorder on the real X server: the modifiers are pressed through
// XTest into the Trigger pane's window, the recorder stores the chord, and
// the trigger monitor, given the settings' descriptor as the application
// gives it when the settings go away, starts a dictation on that chord.
#include "ZudavavozIze/Session/EventTapHotkeyMonitor.h"
#include "ZudavavozIze/Session/EventTapRunner.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/ChordRecorderRow.h"
#include "ZudavavozIze/SettingsWindow/TriggerPane.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/TextBlock.h"
#include "Platform/Input/LinuxKeyboardAccess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

using namespace std::chrono_literals;
namespace XKeys = testing::XKeys;

// Takes a chord from key presses to dictation events inside one process. Each test creates the
// QApplication if there is none, loads the fonts, connects to the X server, shows a TriggerPane
// and waits for it to have the focus before it presses a key. The in-memory AppSettings links the
// halves: the recorder writes triggerChord, and the first test builds its monitor from
// triggerDescriptor(). Waiting is done in two ways, with spinUntil() turning Qt's event loop for
// the pane and ManualScheduler running the monitor's coroutines.
Task<void> collect(AsyncStream<HotkeyEvent> stream, std::vector<HotkeyEvent>* out) {
    // An empty optional marks the end of the stream and ends the coroutine. `out` is a plain
    // pointer, so the vector has to live for as long as events can still arrive.
    for (;;) {
        std::optional<HotkeyEvent> event = co_await stream.next();
        if (!event) co_return;
        out->push_back(*event);
    }
}

// Counts the presses and releases of one key that reach the application.
class KeySeen final : public QObject {
public:
    // A filter on qApp sees the events of every object on the main thread, so the QApplication
    // must exist before a KeySeen does.
    explicit KeySeen(int key) : key_(key) { qApp->installEventFilter(this); }
    ~KeySeen() override { qApp->removeEventFilter(this); }
    int presses = 0;
    int releases = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt hands a key to the QWindow first and then to a widget; only the widget deliveries
        // count. A key that a widget ignores goes on to its parent and is counted again there, so
        // the counts can exceed the physical presses and are only good for a test such as `> 0`.
        if (watched->isWidgetType() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
            if (static_cast<QKeyEvent*>(event)->key() == key_)
                ++(event->type() == QEvent::KeyPress ? presses : releases);
        // False lets the event travel on, so the recorder still receives the keys counted here.
        return false;
    }

private:
    int key_;
};

bool spinUntil(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds returns true without
    // handling any event. Qt handles the X server's events for the pane in processEvents(); a
    // plain sleep here would leave the window and the recorder unchanged.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(ChordRecorderDesktop, ARecordedChordStartsADictation) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    // QApplication keeps using argc and argv for as long as it lives, which is past the end of
    // this test, hence the statics. A later test in the same process finds the instance and makes
    // no second one.
    static int argc = 1;
    static char name[] = "quillotte-chord-recorder-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    Fonts::load();
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);

    AppSettings settings{SettingsStore::inMemory()};
    settings.triggerKind = TriggerKind::chord;
    TriggerPane::Services s;
    s.settings = &settings;
    TriggerPane pane(s);
    pane.resize(700, 600);
    pane.show();
    // windowHandle() is null until the native window exists, so it is tested before isExposed() is
    // called on it.
    ASSERT_TRUE(spinUntil([&] { return pane.isVisible() && pane.windowHandle() && pane.windowHandle()->isExposed(); }));
    desktop->makeFrontmost(pane.winId());
    // XTest keys go to whichever window has the focus. Without this wait the first press could
    // land elsewhere.
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWindow() == pane.windowHandle(); }));

    ChordRecorderRow* recorder = pane.chordRecorder();
    ASSERT_NE(recorder, nullptr);
    recorder->button()->click();
    desktop->press(XKeys::leftControl);
    desktop->press(XKeys::leftShift);
    // The chord has to be stored while both keys are still down; the releases come only
    // afterwards.
    ASSERT_TRUE(spinUntil([&] { return settings.triggerChord.get() == "control+shift"; }))
        << "stored " << settings.triggerChord.get();
    desktop->release(XKeys::leftShift);
    desktop->release(XKeys::leftControl);
    recorder->button()->click();
    // Read after both releases: letting go of Shift first must not shrink the stored chord to
    // "control".
    ASSERT_EQ(settings.triggerDescriptor().name, "control+shift");

    // The trigger watches what the settings now describe.
    ManualScheduler scheduler;
    SerialExecutor& strand = scheduler.makeStrand();
    SystemUptimeClock uptime;
    auto keyboard = std::make_shared<platform::LinuxKeyboardAccess>();
    auto monitor = std::make_unique<EventTapHotkeyMonitor>(
        settings.triggerDescriptor(), false,
        EventTapHotkeyMonitor::Dependencies{strand, keyboard, [] { return true; }, uptime});
    // Runs one coroutine to its end on the scheduler and returns its value, or nothing for a void
    // task. It uses EXPECT_TRUE because ASSERT_TRUE contains a bare return, which does not compile
    // in a function that returns a value.
    auto run = [&]<class T>(Task<T> task) {
        auto handle = spawn(scheduler.main(), std::move(task));
        EXPECT_TRUE(scheduler.runUntil([&] { return handle.isFinished(); }, 20s));
        if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
    };
    std::vector<HotkeyEvent> received;
    auto stream = run(monitor->events());
    // The reader is attached before start(), so the first event already has someone waiting for
    // it.
    spawnDetached(scheduler.main(), collect(stream, &received));
    ASSERT_TRUE(run(monitor->start()));
    desktop->press(XKeys::leftControl);
    desktop->press(XKeys::leftShift);
    // triggerDown must come while the chord is held. Releasing before it arrived would no longer
    // show which of the two caused the event.
    ASSERT_TRUE(scheduler.runUntil([&] { return !received.empty(); }, 20s));
    desktop->release(XKeys::leftShift);
    desktop->release(XKeys::leftControl);
    ASSERT_TRUE(scheduler.runUntil([&] { return received.size() >= 2; }, 20s));
    EXPECT_EQ(caseName(received[0]), "triggerDown");
    EXPECT_EQ(caseName(received[1]), "triggerUp");
    run(monitor->stop());
    EXPECT_TRUE(testing::eventually([] { return EventTapRunner::liveThreadCountForTesting() == 0; }));
    monitor.reset();
    // Lets work still queued run while `received`, which collect() writes to, exists.
    scheduler.runUntilIdle();
}

// A modifier already held when Record is pressed is part of the chord: the
// X server's events carry it in their state.
TEST(ChordRecorderDesktop, AModifierHeldBeforeRecordCounts) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    static int argc = 1;
    static char name[] = "quillotte-chord-recorder-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    Fonts::load();
    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);

    AppSettings settings{SettingsStore::inMemory()};
    settings.triggerKind = TriggerKind::chord;
    // Differs from the chord expected below, so the match cannot come from the starting value.
    settings.triggerChord = "control+shift";
    TriggerPane::Services s;
    s.settings = &settings;
    TriggerPane pane(s);
    pane.resize(700, 600);
    pane.show();
    ASSERT_TRUE(spinUntil([&] { return pane.isVisible() && pane.windowHandle() && pane.windowHandle()->isExposed(); }));
    desktop->makeFrontmost(pane.winId());
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWindow() == pane.windowHandle(); }));
    ChordRecorderRow* recorder = pane.chordRecorder();
    ASSERT_NE(recorder, nullptr);

    KeySeen control(Qt::Key_Control);
    desktop->press(XKeys::leftControl);
    // The press has reached the application before recording starts.
    const bool held = spinUntil([&] { return control.presses > 0; });
    // The outcomes are kept in variables and asserted after the releases. A failed ASSERT leaves
    // the test at once, and a key still down on the X server would disturb whatever runs next.
    bool stored = false;
    if (held) {
        recorder->button()->click();
        desktop->press(XKeys::leftAlt);
        stored = spinUntil([&] { return settings.triggerChord.get() == "control+option"; });
        desktop->release(XKeys::leftAlt);
    }
    desktop->release(XKeys::leftControl);
    ASSERT_TRUE(held);
    EXPECT_TRUE(stored) << "stored " << settings.triggerChord.get();
    ASSERT_TRUE(spinUntil([&] { return control.releases > 0; }));
    // Alt went up before Control, and recording is still on, as the button is clicked only on the
    // next line. The row is expected to read "control" at this point.
    EXPECT_EQ(recorder->display()->text().toStdString(), "control");
    recorder->button()->click();
}

} // namespace
} // namespace quillotte
