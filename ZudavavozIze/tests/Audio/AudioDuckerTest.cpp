/*
 * Checks that an output is turned down to a fifth for a dictation and put back to its old level
 * afterwards. Each test plays the owner through confirm, changes the fake output as a user or a
 * cable would, and then reads the volume, the recorded writes and the log lines. An output that
 * cannot be put back yet waits in a deferred list until the fake reports it back. Time moves only
 * by hand, so the checks after a restore and the timeout of an unconfirmed dictation run at known
 * moments.
 */
#include "ZudavavozIze/Audio/AudioDucker.h"

#include "Platform/Audio/FakeOutputVolumeControl.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Session/AudioDuckerSessionAdapter.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Device = platform::FakeOutputVolumeControl::Device;
constexpr std::uint32_t speakers = 0x73706b72; // "spkr"
constexpr std::uint32_t headphones = 0x68647068; // "hdph"

// The fixture keeps two times: seconds_ is what the ducker reads as now, and the scheduler's clock
// wakes its timers. pass moves both, while a bare advance moves only the timers.
class AudioDuckerTest : public ::testing::Test {
protected:
    // Starts with one default output, device 1 at 0.5, which the tests change as they need. The
    // time function captures the fixture, so the ducker must not be used after the fixture is
    // gone.
    AudioDuckerTest() {
        output_->setDevice(1, Device{"builtin", speakers, 0.5f});
        output_->setDefaultDevice(1);
        ducker_ = AudioDucker::make({output_, scheduler_.main(), scheduler_.continuousClock(), milliseconds(150),
                                     milliseconds(500), [this] { return seconds_; }});
    }
    // The ducker's timers hold it weakly: once it is gone they wake, find
    // nothing and end, so no task outlives the scheduler.
    ~AudioDuckerTest() override {
        ducker_.reset();
        scheduler_.advance(seconds(3600));
    }
    // What the owner does while the session is listening.
    void confirm() {
        // The time is renewed first, then waiting outputs get their chance, and only then is the
        // output lowered. The guard keeps a repeated confirm from lowering again what is already
        // down.
        ducker_->lastConfirmed = ducker_->now();
        ducker_->restoreDeferredOutputs();
        ducker_->isDictating = true;
        if (!ducker_->hasTurnedDown()) ducker_->turnDownOutput();
    }
    void pass(double s) {
        // Time goes in steps of a tenth of a second, so 1.2 gives 12 steps and any rest smaller
        // than a step is dropped.
        const int steps = static_cast<int>(s * 10);
        for (int i = 0; i < steps; ++i) {
            // The time read by the ducker moves before the timers run, so a timer waking in this
            // step already sees the new time.
            seconds_ += 0.1;
            scheduler_.advance(milliseconds(100));
        }
    }
    // Only for a device that is present and has a volume, since the result is dereferenced
    // directly.
    float volume(std::uint32_t id) { return *output_->volume(id); }
    std::vector<std::string> lines() { return logs_->messages("Ducker"); }

    ManualScheduler scheduler_;
    platform::ScopedLogCapture logs_;
    std::shared_ptr<platform::FakeOutputVolumeControl> output_ = std::make_shared<platform::FakeOutputVolumeControl>();
    double seconds_ = 100;
    std::shared_ptr<AudioDucker> ducker_;
};

TEST_F(AudioDuckerTest, LowersToAFifthAndPutsBack) {
    confirm();
    // A fifth of 0.5 is 0.1.
    EXPECT_FLOAT_EQ(volume(1), 0.1f);
    ducker_->turnDownOutput(); // the same output again: nothing
    EXPECT_EQ(output_->writes().size(), 1u);
    ducker_->restoreOutput();
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    // The log names the output by a masked hash of its identifier, not by "builtin" itself. The
    // last word is the outcome of the restore: "landed" here, "left alone" or "refused" in tests
    // further down.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "output turned down, device 1 uid <mask.hash: '7e63d050bde2de20'> source spkr, from 0.500000 to 0.100000",
                           "output restored, device 1 uid <mask.hash: '7e63d050bde2de20'> source spkr, to 0.500000, landed"}));
}

// The desktop lets a user amplify an output past its normal level (1).
// A port's code is a hash of its name: any of its bytes may be a control
// character, which a log line shows as the number, never raw.
TEST_F(AudioDuckerTest, ASourceCodeWithUnprintableBytesShowsAsItsNumber) {
    struct SourceRow {
        std::uint32_t code;
        const char* shown;
    };
    // Only the second byte differs. 0x0A, 0x00 and 0xE9 are not printable ASCII, so the whole code
    // is shown in decimal, 0x610A6263 as 1628070499. 0x20 is a space and stays as text, "a bc".
    for (const SourceRow row : {SourceRow{0x610A6263, "1628070499"}, SourceRow{0x61006263, "1627415139"},
                                SourceRow{0x61E96263, "1642685027"}, SourceRow{0x61206263, "a bc"}}) {
        output_->setDevice(1, Device{"builtin", row.code, 0.5f});
        // Each round lowers afresh, because the restore of the round before left nothing turned
        // down.
        confirm();
        ducker_->restoreOutput();
        EXPECT_EQ(lines().back(), std::string("output restored, device 1 uid <mask.hash: '7e63d050bde2de20'> source ") +
                                      row.shown + ", to 0.500000, landed");
    }
}

TEST_F(AudioDuckerTest, AnAmplifiedVolumeIsPutBackWhole) {
    output_->setDevice(1, Device{"builtin", speakers, 1.5f});
    confirm();
    // A fifth of 1.5 is 0.3. A limit of 1 on the way back would return 1.0 and lose the user's
    // amplification.
    EXPECT_FLOAT_EQ(volume(1), 0.3f);
    ducker_->restoreOutput();
    EXPECT_FLOAT_EQ(volume(1), 1.5f);
    EXPECT_EQ(lines().back(),
              "output restored, device 1 uid <mask.hash: '7e63d050bde2de20'> source spkr, to 1.500000, landed");
}

// Three cases must write nothing: an output already as low as 0.01, one that reports no volume,
// and no default output at all.
TEST_F(AudioDuckerTest, QuietOrVolumelessOutputsAreLeftAlone) {
    output_->setDevice(1, Device{"builtin", speakers, 0.01f});
    confirm();
    output_->setDevice(2, Device{"hdmi", std::nullopt, std::nullopt});
    output_->setDefaultDevice(2);
    ducker_->turnDownOutput();
    EXPECT_FALSE(ducker_->hasTurnedDown());
    EXPECT_TRUE(output_->writes().empty());
    output_->setDefaultDevice(std::nullopt);
    ducker_->turnDownOutput();
    EXPECT_TRUE(output_->writes().empty());
}

// Headphones and speakers share device 1 here and differ only in their data source, so the device
// id alone cannot tell which of them was lowered.
TEST_F(AudioDuckerTest, UnpluggedHeadphonesWaitForTheirReturn) {
    output_->setDataSource(1, headphones);
    confirm();
    output_->setDataSource(1, speakers); // unplugged while lowered
    ducker_->restoreOutput();
    EXPECT_FLOAT_EQ(volume(1), 0.1f); // the speakers are not raised
    EXPECT_EQ(ducker_->deferred().size(), 1u);
    output_->setDataSource(1, headphones);
    // The fake reports a change only when told to, and the ducker handles it on the scheduler.
    // Both steps are needed before the volume is read.
    output_->fireDataSourceChanged(1);
    scheduler_.runUntilIdle();
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    EXPECT_TRUE(ducker_->deferred().empty());
    EXPECT_EQ(lines().back(), "waiting output is back, device 1 uid <mask.hash: '7e63d050bde2de20'> source hdph, to 0.500000, landed");
}

TEST_F(AudioDuckerTest, ANewDefaultOutputIsLoweredTooAndBothGoBackInOrder) {
    confirm();
    output_->setDevice(2, Device{"usb", std::nullopt, 0.8f});
    output_->setDefaultDevice(2);
    output_->fireDefaultOutputChanged();
    scheduler_.runUntilIdle();
    EXPECT_FLOAT_EQ(volume(2), 0.16f);
    ducker_->restoreOutput();
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    EXPECT_FLOAT_EQ(volume(2), 0.8f);
    const auto writes = output_->writes();
    ASSERT_GE(writes.size(), 4u);
    // Writes 0 and 1 are the two lowerings, 0.5 to 0.1 and 0.8 to 0.16. Writes 2 and 3 put the
    // outputs back in the order they were lowered.
    EXPECT_EQ(writes[2], (std::pair<std::uint32_t, float>{1, 0.5f}));
    EXPECT_EQ(writes[3], (std::pair<std::uint32_t, float>{2, 0.8f}));
}

TEST_F(AudioDuckerTest, AGoneDeviceIsPutBackWhenItReturnsUnderAnotherId) {
    confirm();
    output_->removeDevice(1);
    ducker_->restoreOutput();
    EXPECT_EQ(ducker_->deferred().size(), 1u);
    // The device comes back as id 7, still at the lowered 0.1. Its identifier "builtin" is what
    // ties it to the waiting entry, so 0.5 is written to the new id.
    output_->setDevice(7, Device{"builtin", speakers, 0.1f});
    output_->fireDevicesChanged();
    scheduler_.runUntilIdle();
    EXPECT_FLOAT_EQ(volume(7), 0.5f);
    EXPECT_TRUE(ducker_->deferred().empty());
}

// Without a unique identifier the output cannot be told apart from another
// on the same device id, so it is put back there and never waits.
TEST_F(AudioDuckerTest, AnOutputWithoutIdentifierGoesBackByItsDeviceAndNeverWaits) {
    output_->setDevice(1, Device{std::nullopt, std::nullopt, 0.5f});
    confirm();
    ducker_->restoreOutput();
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    EXPECT_TRUE(ducker_->deferred().empty());
}

TEST_F(AudioDuckerTest, AVolumeSomebodyElseSetIsLeftAlone) {
    confirm();
    // 0.3 is neither the lowered 0.1 nor the old 0.5, so it counts as somebody's own choice and is
    // not overwritten.
    output_->setDevice(1, Device{"builtin", speakers, 0.3f, true}); // set by someone else, then held
    ducker_->restoreOutput();
    EXPECT_FLOAT_EQ(volume(1), 0.3f);
    EXPECT_EQ(lines().back(),
              "output restored, device 1 uid <mask.hash: '7e63d050bde2de20'> source spkr, to 0.500000, left alone");
}

TEST_F(AudioDuckerTest, ANewDictationEndsTheChecksAfterARestore) {
    confirm();
    ducker_->restoreOutput();
    confirm();
    const auto writesBefore = output_->writes().size();
    // Long enough for the checks of the first restore to come due. One still running would find
    // 0.1, take it for another turning down and raise the output in the middle of the new
    // dictation.
    pass(1.2);
    EXPECT_FLOAT_EQ(volume(1), 0.1f);
    EXPECT_EQ(output_->writes().size(), writesBefore);
}

TEST_F(AudioDuckerTest, AVolumeThatStaysDownIsRefused) {
    confirm();
    // The output is held at 0.1, the very level the ducker set. That is why the outcome is
    // "refused" and not "left alone", as it is for a foreign level such as 0.3.
    output_->setDevice(1, Device{"builtin", speakers, 0.1f, true});
    ducker_->restoreOutput();
    EXPECT_EQ(lines().back(), "output restored, device 1 uid <mask.hash: '7e63d050bde2de20'> source spkr, to 0.500000, refused");
    EXPECT_EQ(lines()[1], "output would not go back to 0.500000");
}

TEST_F(AudioDuckerTest, TurnedDownAgainWithinTheChecksIsPutBackOnce) {
    confirm();
    ducker_->restoreOutput();
    output_->setVolumeBehindOurBack(1, 0.1f);
    // 150 ms is the first of the two intervals given to the ducker, enough for one check after the
    // restore.
    scheduler_.advance(milliseconds(150));
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    EXPECT_EQ(lines().back(),
              "output was turned down again, put back, device 1 uid <mask.hash: '7e63d050bde2de20'> source spkr, to 0.500000, landed");
}

// isSessionLive is not set here, so only confirm keeps the output down. After 4.0 seconds it is
// still lowered, and by 4.6 it is back.
TEST_F(AudioDuckerTest, HeartbeatPutsBackWhenNothingConfirms) {
    confirm();
    pass(4.0);
    EXPECT_FLOAT_EQ(volume(1), 0.1f);
    pass(0.6);
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    EXPECT_EQ(lines()[1], "no dictation for 4.000000s, putting the output back");
}

// A hands-free dictation can be silent for a while: no waveform change, no
// owner update. The session is still listening, so the output stays down.
TEST_F(AudioDuckerTest, ASilentStretchOfALiveSessionKeepsTheOutputDown) {
    // The flag is captured by reference, so the test can end the session later. Twelve seconds is
    // well past the time after which an unconfirmed output goes back, and the same 4.6 seconds are
    // enough once listening is false.
    bool listening = true;
    ducker_->isSessionLive = [&] { return listening; };
    confirm();
    pass(12.0);
    EXPECT_FLOAT_EQ(volume(1), 0.1f);
    listening = false;
    pass(4.6);
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
}

// A restore must clear isDictating even when no output was lowered, or the dictation would seem to
// go on.
TEST_F(AudioDuckerTest, RestoreWithNothingLoweredOnlyEndsTheDictation) {
    ducker_->isDictating = true;
    ducker_->restoreOutput();
    EXPECT_FALSE(ducker_->isDictating);
    EXPECT_TRUE(output_->writes().empty());
}

TEST_F(AudioDuckerTest, TheSessionSeamPutsTheVolumeBack) {
    confirm();
    // The session knows only the AudioDucking interface. The adapter passes the restore on to the
    // ducker, so the volume is back only after the scheduler has run.
    std::unique_ptr<AudioDucking> seam = std::make_unique<AudioDuckerSessionAdapter>(ducker_);
    seam->restoreOutput();
    // Handed to the ducker's executor, not run in the caller's job.
    EXPECT_TRUE(ducker_->hasTurnedDown());
    scheduler_.runUntilIdle();
    EXPECT_FLOAT_EQ(volume(1), 0.5f);
    EXPECT_FALSE(ducker_->hasTurnedDown());
}

} // namespace
} // namespace quillotte
