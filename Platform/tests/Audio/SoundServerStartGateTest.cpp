/*
 * Replays a start as a list of connection outcomes and checks which connections the gate lets
 * through. An outcome that counts as silence closes the gate for the rest of the start, while
 * refusals and denials leave it open. Calling endStart opens it again for good, and a last test
 * checks that the capture connection tells silence by its error code.
 */
#include "Platform/Audio/SoundServerStartGate.h"
#include "Platform/Audio/PulseAudioCaptureConnection.h"
#include "Platform/Audio/PulseContextConnection.h"

#include <gtest/gtest.h>

#include <pulse/def.h>

#include <string>
#include <vector>

namespace quillotte::platform {
namespace {

using Step = PulseConnectOutcome::Step;

// The start's connections in their order, each a fake that ends as told
// and counts whether it was asked at all; each asks only when the gate
// lets it, as the application's do.
std::vector<bool> runStart(SoundServerStartGate& gate, const std::vector<PulseConnectOutcome>& outcomes) {
    std::vector<bool> asked;
    for (const PulseConnectOutcome& outcome : outcomes) {
        // A connection that is spared notes nothing, so its listed outcome has no effect on the
        // gate.
        if (gate.serverFoundSilent()) {
            asked.push_back(false);
            continue;
        }
        asked.push_back(true);
        gate.note(outcome.isSilence());
    }
    return asked;
}

const PulseConnectOutcome ready{Step::ready, 0};
// Silence has two forms here: this step, and a failed step that carries PA_ERR_TIMEOUT.
const PulseConnectOutcome noAnswer{Step::noAnswer, PA_ERR_TIMEOUT};
const PulseConnectOutcome accessDenied{Step::failed, PA_ERR_ACCESS};
const PulseConnectOutcome noServer{Step::failed, PA_ERR_CONNECTIONREFUSED};
const PulseConnectOutcome refusedAtOnce{Step::refused, PA_ERR_INVALIDSERVER};

TEST(SoundServerStartGate, OnlyASilentServerSparesTheLaterConnectionsOfTheStart) {
    struct Case {
        std::string name;
        std::vector<PulseConnectOutcome> outcomes;
        std::vector<bool> asked;
    };
    // In "silent second", ready notes no silence and the second connection is still asked; its
    // noAnswer closes the gate, which gives true, true, false, false.
    const std::vector<Case> cases{
        {"silent first", {noAnswer, ready, ready, ready}, {true, false, false, false}},
        {"silent second", {ready, noAnswer, ready, ready}, {true, true, false, false}},
        {"libpulse's own time-out", {{Step::failed, PA_ERR_TIMEOUT}, ready}, {true, false}},
        {"refused", {accessDenied, accessDenied, accessDenied}, {true, true, true}},
        {"no server", {noServer, noServer, noServer}, {true, true, true}},
        {"refused at once", {refusedAtOnce, noServer, ready}, {true, true, true}},
        {"answered", {ready, ready, ready, ready}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        // A new gate for each case, since silence found in one would spare the connections of the
        // next.
        SoundServerStartGate gate;
        EXPECT_EQ(runStart(gate, c.outcomes), c.asked) << c.name;
    }
}

TEST(SoundServerStartGate, AfterTheStartEveryConnectionAsksItself) {
    SoundServerStartGate gate;
    EXPECT_EQ(runStart(gate, {noAnswer, ready}), (std::vector<bool>{true, false}));
    // Clears the silence already found and also keeps later silence from closing the gate.
    gate.endStart();
    EXPECT_FALSE(gate.serverFoundSilent());
    EXPECT_EQ(runStart(gate, {noAnswer, noAnswer, ready}), (std::vector<bool>{true, true, true}))
        << "silence after the start is not kept";

    // This gate heard no silence before the start ended, so the flag can come only from the late
    // note.
    SoundServerStartGate quiet;
    quiet.endStart();
    quiet.note(true);
    EXPECT_FALSE(quiet.serverFoundSilent());
}

TEST(SoundServerStartGate, TheMicrophoneConnectionsFailureTellsSilenceApart) {
    EXPECT_TRUE(PulseAudioCaptureConnection::isSilence({PA_ERR_TIMEOUT, "the PulseAudio server did not answer"}));
    EXPECT_FALSE(PulseAudioCaptureConnection::isSilence({PA_ERR_ACCESS, "Access denied"}));
    EXPECT_FALSE(PulseAudioCaptureConnection::isSilence({PA_ERR_CONNECTIONREFUSED, "Connection refused"}));
    EXPECT_FALSE(
        PulseAudioCaptureConnection::isSilence({PA_ERR_INTERNAL, "could not start the PulseAudio event loop"}));
}

} // namespace
} // namespace quillotte::platform
