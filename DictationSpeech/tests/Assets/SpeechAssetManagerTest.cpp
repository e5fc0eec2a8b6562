/*
 * Checks how locale speech assets are reported, reserved, released and installed, with fakes in
 * place of the speech framework. Each manager test sets up the fake system and inventory, drives a
 * task on a manual scheduler, then looks at the outcome, the queries the inventory received and
 * the log lines. Time moves only when a test advances it, which makes the progress polling exact.
 * The last test covers the package-based inventory directly, without a manager or scheduler.
 */
#include "DictationSpeech/Assets/SpeechAssetManager.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Speech/FakeRecognitionSystem.h"
#include "Platform/Speech/FakeSpeechAssetInventory.h"
#include "Platform/Speech/PackageSpeechAssetInventory.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace quillotte;

namespace {

using Strings = std::vector<std::string>;

// The fakes are held by shared pointers that the manager also receives, so a test can change their
// answers between two calls on the same manager.
struct Fixture {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    std::shared_ptr<platform::FakeRecognitionSystem> system = platform::FakeRecognitionSystem::make();
    std::shared_ptr<platform::FakeSpeechAssetInventory> inventory =
        std::make_shared<platform::FakeSpeechAssetInventory>();
    std::shared_ptr<SpeechAssetManager> manager =
        SpeechAssetManager::make({scheduler.makeStrand(), scheduler.continuousClock(), system, inventory});

    // Runs the task until nothing is left to do, without moving the clock. It suits only tasks
    // that need no time to pass; an installation still in progress has to be spawned and advanced
    // by hand.
    template <class T>
    T run(Task<T> task) {
        auto handle = spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        return *handle.finishedValue();
    }
    Strings messages() const { return logs->messages("SpeechAssets"); }
};

// Success becomes nullopt, so two outcomes can be compared with one equality check, whether they
// succeeded or failed.
std::optional<SpeechAssetError> errorOf(const tl::expected<void, SpeechAssetError>& outcome) {
    if (outcome) return std::nullopt;
    return outcome.error();
}

} // namespace

// The request is spelled "en-US" while the system lists "en_US". The supported spelling is the one
// that reaches the inventory query and comes back in the status, and it is also what makes the
// locale count as installed.
TEST(SpeechAssetManager, StatusReportsSortedListsAndTheSupportedEquivalent) {
    Fixture f;
    f.system->setSupported({"fr_FR", "en_US"});
    f.system->setInstalled({"fr_FR", "en_US"});
    f.inventory->reserved = {"fr_FR", "de_DE"};
    f.inventory->maximum = 3;
    f.inventory->statusText = "installed";

    SpeechAssetStatus status = f.run(f.manager->status(SpeechAssetModule::speechTranscriber, "en-US"));
    EXPECT_EQ(status, (SpeechAssetStatus{SpeechAssetModule::speechTranscriber, true, Strings{"en_US", "fr_FR"},
                                         Strings{"en_US", "fr_FR"}, Strings{"de_DE", "fr_FR"}, 3, "installed", true,
                                         "en_US"}));
    EXPECT_EQ(f.inventory->statusQueries, Strings{"speechTranscriber/en_US"});

    // The same manager is asked again after the fakes change, so a status remembered from the
    // first call would fail here.
    f.system->setUnavailabilityReason("model missing");
    f.system->setInstalled({});
    f.inventory->statusText = "supported";
    status = f.run(f.manager->status(SpeechAssetModule::speechTranscriber, "en_US"));
    EXPECT_EQ(status.isAvailable, false);
    EXPECT_FALSE(status.isRequestedLocaleInstalled);
    EXPECT_EQ(status.inventoryStatus, "supported");
}

TEST(SpeechAssetManager, StatusOfAnUnsupportedLocaleKeepsTheIdentifierAsGiven) {
    Fixture f;
    f.system->setInstalled({"en_US", "xx_YY"});
    SpeechAssetStatus status = f.run(f.manager->status(SpeechAssetModule::dictationTranscriber, "xx_YY"));
    EXPECT_EQ(status.module, SpeechAssetModule::dictationTranscriber);
    // No value is different from false: for this module the status makes no statement on
    // availability.
    EXPECT_EQ(status.isAvailable, std::nullopt);
    EXPECT_EQ(status.requestedLocale, "xx_YY");
    // Installed under that name, but with no supported equivalent it does not count.
    EXPECT_FALSE(status.isRequestedLocaleInstalled);
    EXPECT_EQ(f.inventory->statusQueries, Strings{"dictationTranscriber/xx_YY"});
}

TEST(SpeechAssetManager, ReserveFollowsTheListAndItsLimit) {
    struct Case {
        const char* name;
        Strings reserved;
        std::int64_t maximum;
        std::optional<AnyError> frameworkError;
        tl::expected<bool, SpeechAssetError> expected;
        int frameworkCalls;
        Strings reservedAfter;
    };
    // The first and third rows differ only in whether en_US is already in the full list. An
    // existing reservation succeeds before the limit matters, and in both rows the framework is
    // not called. In the last row the call is made and fails, so the list stays empty.
    const std::vector<Case> cases{
        {"already reserved, list full", {"de_DE", "en_US"}, 2, std::nullopt, true, 0, {"de_DE", "en_US"}},
        {"room left", {"de_DE"}, 2, std::nullopt, true, 1, {"de_DE", "en_US"}},
        {"list full",
         {"de_DE", "fr_FR"},
         2,
         std::nullopt,
         tl::unexpected(SpeechAssetError::reservationLimitReached(2)),
         0,
         {"de_DE", "fr_FR"}},
        {"no reservations allowed", {}, 0, std::nullopt, tl::unexpected(SpeechAssetError::reservationLimitReached(0)), 0,
         {}},
        {"framework error", {}, 2, AnyError::foreign("SFSpeechErrorDomain", 7, "no"),
         tl::unexpected(SpeechAssetError::failed("7")), 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.inventory->reserved = c.reserved;
        f.inventory->maximum = c.maximum;
        f.inventory->reserveError = c.frameworkError;
        // The list is compared as well as the outcome, because a refused or failed reservation
        // must leave it as it was.
        EXPECT_EQ(f.run(f.manager->reserve("en_US")), c.expected);
        EXPECT_EQ(f.inventory->reserveCalls, c.frameworkCalls);
        EXPECT_EQ(f.inventory->reserved, c.reservedAfter);
    }
}

TEST(SpeechAssetManager, ReleasePassesTheFrameworksAnswerOn) {
    Fixture f;
    f.inventory->reserved = {"en_US"};
    EXPECT_TRUE(f.run(f.manager->release("en_US")));
    // The first release took the locale off the list, so the same call now finds nothing to
    // release.
    EXPECT_FALSE(f.run(f.manager->release("en_US")));
}

TEST(SpeechAssetManager, InstallWithNothingOfferedReportsDoneOnce) {
    Fixture f;
    std::vector<double> progress;
    auto outcome = f.run(f.manager->install(SpeechAssetModule::speechTranscriber, "en-US",
                                            [&](double fraction) { progress.push_back(fraction); }));
    EXPECT_TRUE(outcome.has_value());
    // The caller still sees a completed bar although nothing was downloaded: one report of 1.0 and
    // no polling.
    EXPECT_EQ(progress, std::vector<double>{1.0});
    EXPECT_EQ(f.inventory->requestQueries, Strings{"speechTranscriber/en_US"});
    // The log line carries the identifier as the caller wrote it, "en-US", while the inventory was
    // asked for "en_US".
    EXPECT_EQ(f.messages(), Strings{"no installation request offered for speechTranscriber/en-US"});
}

TEST(SpeechAssetManager, InstallFailuresAreConverted) {
    {
        Fixture f;
        f.system->setSupported({"en_US"});
        auto outcome = f.run(f.manager->install(SpeechAssetModule::speechTranscriber, "fr_FR", nullptr));
        EXPECT_EQ(errorOf(outcome), SpeechAssetError::localeNotSupported());
        // The locale is checked first, so an unsupported one never reaches the inventory.
        EXPECT_TRUE(f.inventory->requestQueries.empty());
    }
    {
        Fixture f;
        f.inventory->requestError = AnyError::foreign("quillotte.SpeechAssets", 3, "no");
        auto outcome = f.run(f.manager->install(SpeechAssetModule::dictationTranscriber, "en_US", nullptr));
        // The failure text joins domain and code, "quillotte.SpeechAssets" and 3. The framework
        // error in the reserve test is expected as the bare code "7" instead.
        EXPECT_EQ(errorOf(outcome), SpeechAssetError::failed("quillotte.SpeechAssets.3"));
        EXPECT_TRUE(f.messages().empty());
    }
}

TEST(SpeechAssetManager, InstallReportsClampedProgressEveryQuarterSecond) {
    Fixture f;
    auto request = std::make_shared<platform::FakeAssetInstallationRequest>();
    f.inventory->request = request;
    std::vector<double> progress;
    // The fraction starts below zero on purpose: the first report comes at once, before any time
    // passes, and must read 0.0.
    request->fraction = -0.5;
    auto install = spawn(f.scheduler.main(), f.manager->install(SpeechAssetModule::speechTranscriber, "en_US",
                                                                [&](double fraction) { progress.push_back(fraction); }));
    f.scheduler.runUntilIdle();
    EXPECT_EQ(progress, std::vector<double>{0.0});
    request->fraction = 0.4;
    // One millisecond short of the interval nothing new is reported; the next millisecond brings
    // the 0.4. A further 250 ms reads 1.5, which is cut to 1.0.
    f.scheduler.advance(milliseconds(249));
    EXPECT_EQ(progress.size(), 1u);
    f.scheduler.advance(milliseconds(1));
    request->fraction = 1.5;
    f.scheduler.advance(milliseconds(250));
    EXPECT_EQ(progress, (std::vector<double>{0.0, 0.4, 1.0}));

    request->complete();
    f.scheduler.runUntilIdle();
    ASSERT_TRUE(install.isFinished());
    EXPECT_TRUE(install.finishedValue()->has_value());
    // Completion adds its own 1.0, even though the last poll had already reported that value.
    EXPECT_EQ(progress, (std::vector<double>{0.0, 0.4, 1.0, 1.0}));
    EXPECT_EQ(f.messages(), Strings{"installed speech assets for speechTranscriber/en_US"});
    // Four more intervals pass without a report, so polling ended with the installation.
    f.scheduler.advance(seconds(1));
    EXPECT_EQ(progress.size(), 4u);
}

TEST(SpeechAssetManager, ConcurrentInstallsShareOneInstallationAndItsOutcome) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "success" : "failure");
        Fixture f;
        auto request = std::make_shared<platform::FakeAssetInstallationRequest>();
        f.inventory->request = request;
        int firstReports = 0, secondReports = 0;
        auto first = spawn(f.scheduler.main(), f.manager->install(SpeechAssetModule::speechTranscriber, "en_US",
                                                                  [&](double) { ++firstReports; }));
        // The first installation has to be under way before the second is asked for; the second
        // then waits for it rather than starting its own.
        f.scheduler.runUntilIdle();
        auto second = spawn(f.scheduler.main(), f.manager->install(SpeechAssetModule::speechTranscriber, "en_US",
                                                                   [&](double) { ++secondReports; }));
        f.scheduler.runUntilIdle();
        EXPECT_FALSE(second.isFinished());
        if (succeeds) {
            request->complete();
        } else {
            request->complete(tl::unexpected(AnyError::foreign("NSURLErrorDomain", -1009, "offline")));
        }
        f.scheduler.runUntilIdle();
        ASSERT_TRUE(first.isFinished() && second.isFinished());
        // Both callers get the same result, but only the first one's callback hears of progress.
        EXPECT_EQ(errorOf(*first.finishedValue()), errorOf(*second.finishedValue()));
        if (succeeds) {
            EXPECT_EQ(errorOf(*first.finishedValue()), std::nullopt);
        } else {
            EXPECT_EQ(errorOf(*first.finishedValue()), SpeechAssetError::failed("NSURLErrorDomain.-1009"));
        }
        EXPECT_EQ(request->downloads, 1);
        EXPECT_EQ(f.inventory->requestQueries.size(), 1u);
        EXPECT_GT(firstReports, 0);
        EXPECT_EQ(secondReports, 0);

        // The key is gone: a later install starts afresh.
        auto again = spawn(f.scheduler.main(), f.manager->install(SpeechAssetModule::speechTranscriber, "en_US", nullptr));
        f.scheduler.runUntilIdle();
        // The fake hands out the same request object again, so a count of 2 means a second
        // download was really started, after success as well as after failure.
        EXPECT_EQ(request->downloads, 2);
        request->complete();
        f.scheduler.runUntilIdle();
        EXPECT_TRUE(again.isFinished());
    }
}

TEST(PackageSpeechAssetInventory, InstallingAMissingLocaleNamesItsPackage) {
    auto system = platform::FakeRecognitionSystem::make();
    system->setInstalled({});
    platform::PackageSpeechAssetInventory inventory(system, 1);
    EXPECT_EQ(inventory.status("speechTranscriber", "en_US"), "supported");
    auto request = inventory.installationRequest("speechTranscriber", "en_US");
    ASSERT_TRUE(request && *request);
    EXPECT_EQ((*request)->packageName(), "pocketsphinx-en-us");

    system->setInstalled({"en_US"});
    EXPECT_EQ(inventory.status("speechTranscriber", "en_US"), "installed");
    // For an installed locale the call succeeds with a null request: nothing to install is not an
    // error, so the result and the pointer are checked separately.
    request = inventory.installationRequest("speechTranscriber", "en_US");
    ASSERT_TRUE(request);
    EXPECT_EQ(*request, nullptr);
    EXPECT_EQ(inventory.status("speechTranscriber", "de_DE"), "unsupported");

    EXPECT_EQ(inventory.reserve("en_US"), true);
    EXPECT_EQ(inventory.reserve("de_DE"), false);
    EXPECT_TRUE(inventory.release("en_US"));
    EXPECT_FALSE(inventory.release("en_US"));
}
