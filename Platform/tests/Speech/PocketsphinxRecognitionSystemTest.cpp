#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace quillotte::platform {
namespace {

namespace fs = std::filesystem;

// Resident memory of this process in megabytes.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Every rebuild of the custom model gives its files a new time; each load
// of them must not keep the one before (models or a whole decoder) alive.
TEST(PocketsphinxRecognitionSystem, ReloadingACustomModelKeepsTheMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    TemporaryFolder folder;
    const fs::path lm = folder.path() / "custom.lm";
    const fs::path vocab = folder.path() / "custom.vocab";
    writeFile(vocab, "kombucha K AA M B UW CH AH\n");
    RecognizerSetup setup{"en_US", false, CustomLanguageModelFiles{lm, vocab, 0.5}};
    auto rebuild = [&](int round) {
        writeFile(lm,
                  "\\data\\\nngram 1=4\n\n\\1-grams:\n-0.6 </s>\n-99 <s> 0\n-0.6 kombucha 0\n-0.6 tea 0\n\n\\end\\\n");
        fs::last_write_time(lm, fs::file_time_type::clock::now() + std::chrono::seconds(round));
    };
    auto load = [&] {
        auto recognizer = system->makeRecognizer(setup);
        ASSERT_TRUE(recognizer) << recognizer.error().description();
        ASSERT_TRUE((*recognizer)->begin());
        std::vector<RecognizerResult> results;
        ASSERT_TRUE((*recognizer)->end(results));
    };
    rebuild(0);
    load();
    rebuild(1);
    load();
    const double settled = residentMegabytes();
    for (int round = 2; round < 7; ++round) {
        rebuild(round);
        load();
    }
    EXPECT_LT(residentMegabytes() - settled, 10.0) << "after " << settled << " MB";
}

// Two recognisers at once (a dictation begun while the start's warm-up still
// loads): when both are done one decoder stays for the next, and the other
// is freed soon after, away from the thread that ended it.
TEST(PocketsphinxRecognitionSystem, ASurplusDecoderIsFreedSoonAfterItsRecogniserEnds) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    auto system = PocketsphinxRecognitionSystem::make();
    if (system->unavailabilityReason()) GTEST_SKIP() << *system->unavailabilityReason();
    const RecognizerSetup setup{"en_US", false, std::nullopt};
    auto first = system->makeRecognizer(setup);
    auto second = system->makeRecognizer(setup);
    ASSERT_TRUE(first && second);
    const double withTwo = residentMegabytes();
    first->reset();
    second->reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (residentMegabytes() > withTwo - 50.0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LT(residentMegabytes(), withTwo - 50.0) << "with two decoders " << withTwo << " MB";
    auto again = system->makeRecognizer(setup);
    ASSERT_TRUE(again) << "the kept decoder serves the next";
    EXPECT_TRUE((*again)->begin());
}

} // namespace
} // namespace quillotte::platform
