#include "ZudavavozIze/App/WhisperModelDownloads.h"

#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Without a model provider a download can never move: it fails at once and
// says why, and can be asked for again.
TEST(WhisperModelDownloads, WithoutAModelProviderADownloadFailsAtOnceAndSaysWhy) {
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    Observable<WhisperModelState> state{WhisperModelState::notDownloaded()};
    int downloaded = 0;
    auto downloads = WhisperModelDownloads::make({scheduler.main(), nullptr, state, [&] { ++downloaded; }});
    for (int attempt = 0; attempt < 2; ++attempt) {
        downloads->download();
        scheduler.runUntilIdle();
        EXPECT_EQ(state.get(), WhisperModelState::failed(WhisperModelDownloads::noProviderText));
    }
    EXPECT_EQ(downloaded, 0);
    EXPECT_EQ(logs->messages("Environment"),
              std::vector<std::string>(2, "Whisper model download failed: this build has no Whisper model provider"));
}

} // namespace
} // namespace quillotte
