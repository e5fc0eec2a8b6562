/*
 * Checks how CloudKit's answers and errors become an account status, how a nested batch error is
 * flattened into one line per refused record, and what the setup steps for developers say. The
 * account tests put each answer into a fake service and let a manual scheduler run the reader to
 * its end. The batch tests build error trees with the small helpers, where a partial failure holds
 * errors by record and other errors wrap it. The setup test compares the steps with a source file,
 * so it needs the source tree when it runs.
 */
#include "DictationData/Sync/CloudKitAccountReader.h"
#include "DictationData/Sync/CloudKitPartialFailure.h"
#include "DictationData/Sync/CloudKitSchemaInitialization.h"
#include "DictationData/Sync/StaticCloudAccountReader.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/Cloud/CloudAccountService.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using platform::CloudError;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Leaves messages, partial errors and underlying errors empty; the helpers below fill them in
// where a test needs them.
CloudError error(std::string domain, long code) {
    CloudError e;
    e.domain = std::move(domain);
    e.code = code;
    return e;
}
CloudError cloudKit(long code) { return error(std::string(CloudError::cloudKitDomain), code); }

// Runs one question to its end without threads. Dereferencing the result relies on the reader
// needing nothing but this scheduler, so that the task has finished once it is idle.
CloudAccountStatus ask(CloudAccountReading& reader) {
    ManualScheduler scheduler;
    auto handle = spawn(scheduler.main(), reader.accountStatus("iCloud.com.zop.quillotte"));
    scheduler.runUntilIdle();
    return *handle.finishedValue();
}

// Raw answers outside 1 to 4 give `unknown`. Errors are sorted by domain and code together: 9
// means no account in the CloudKit domain and nothing known in another. Problems that may pass,
// such as 3 or 7, are temporary, while 5, 8 and 10 mean that the container is refused.
TEST(CloudKitAccountReader, EveryAnswerAndEveryErrorIsAStatus) {
    auto service = std::make_shared<platform::FakeCloudAccountService>();
    CloudKitAccountReader reader(service);
    platform::ScopedLogCapture logs;
    // clang-format off
    const std::pair<tl::expected<long, CloudError>, CloudAccountStatus> answers[] = {
        {0,                                       CloudAccountStatus::unknown},
        {1,                                       CloudAccountStatus::available},
        {2,                                       CloudAccountStatus::restricted},
        {3,                                       CloudAccountStatus::noAccount},
        {4,                                       CloudAccountStatus::temporarilyUnavailable},
        {5,                                       CloudAccountStatus::unknown},
        {tl::unexpected(cloudKit(3)),             CloudAccountStatus::temporarilyUnavailable},
        {tl::unexpected(cloudKit(7)),             CloudAccountStatus::temporarilyUnavailable},
        {tl::unexpected(cloudKit(5)),             CloudAccountStatus::containerRefused},
        {tl::unexpected(cloudKit(8)),             CloudAccountStatus::containerRefused},
        {tl::unexpected(cloudKit(10)),            CloudAccountStatus::containerRefused},
        {tl::unexpected(cloudKit(9)),             CloudAccountStatus::noAccount},
        {tl::unexpected(error("NSCocoaErrorDomain", 9)), CloudAccountStatus::unknown},
        {tl::unexpected(cloudKit(2)),             CloudAccountStatus::unknown},
        {tl::unexpected(cloudKit(36)),            CloudAccountStatus::unknown},
        {tl::unexpected(cloudKit(4)),             CloudAccountStatus::temporarilyUnavailable},
        {tl::unexpected(cloudKit(6)),             CloudAccountStatus::temporarilyUnavailable},
        {tl::unexpected(cloudKit(11)),            CloudAccountStatus::unknown},
    };
    // clang-format on
    for (const auto& [answer, status] : answers) {
        service->answer = answer;
        // Prints the raw answer or error code on a failure, since the rows carry no names.
        EXPECT_EQ(ask(reader), status) << (answer ? answer.value() : answer.error().code);
    }
    EXPECT_THAT(service->asked, ::testing::Each(std::string("iCloud.com.zop.quillotte")));
    const auto lines = logs->messages("Sync");
    // Twelve of the eighteen rows are errors. Entries 5 and 6 are the two errors with code 9, and
    // their lines are alike because the domain is not logged.
    ASSERT_EQ(lines.size(), 12u); // one per error, none for an answer
    EXPECT_EQ(lines[5], "account status failed: 9");
    EXPECT_EQ(lines[6], "account status failed: 9");
}

// A service that cannot work at all is reported as a refused container, not as a missing account,
// so nobody is told to sign in.
TEST(CloudKitAccountReader, OnLinuxTheServiceTurnsTheBuildAway) {
    CloudKitAccountReader reader(std::make_shared<platform::UnavailableCloudAccountService>());
    EXPECT_EQ(ask(reader), CloudAccountStatus::containerRefused);
    StaticCloudAccountReader fixed(CloudAccountStatus::restricted);
    EXPECT_EQ(ask(fixed), CloudAccountStatus::restricted);
    EXPECT_EQ(fromRawValue<CloudAccountStatus>("containerRefused"), CloudAccountStatus::containerRefused);
    EXPECT_EQ(fromRawValue<CloudAccountStatus>("refused"), std::nullopt);
}

// Code 2 is CloudKit's partial failure: the error itself says little, and the reasons are in the
// items.
CloudError partial(std::vector<CloudError::PartialItem> items) {
    CloudError e = cloudKit(2);
    e.partialErrorsByItemID = std::move(items);
    return e;
}
CloudError::ItemKey record(std::string name) { return {name, "<CKRecordID: " + name + ">"}; }
CloudError withMessage(CloudError e, std::string key, std::string message) {
    e.strings.emplace(std::move(key), std::move(message));
    return e;
}
// Each round moves the error so far into a new outer one, so the first error ends up `levels`
// steps down; 0 returns it unchanged. It takes its argument by value, which lets a test wrap the
// same error at two depths.
CloudError wrapped(CloudError inner, int levels) {
    for (int i = 0; i < levels; ++i) {
        CloudError outer = error("NSCocoaErrorDomain", 134400);
        outer.underlying = std::make_shared<CloudError>(std::move(inner));
        inner = std::move(outer);
    }
    return inner;
}

// Eight items give seven lines. "B2" is itself a partial failure, so only the record inside it
// appears, and the two "A1" entries become one that keeps its message. The type is what stands
// before the dot in a "CD_" name; "CD_Snippet" has no dot and ".CD_x" nothing before it, so both
// get "?". An item without a record name uses its description instead.
TEST(CloudKitPartialFailure, RefusedRecordsAreFoundFlattenedAndSorted) {
    const CloudError batch = partial({
        {record("CD_Snippet.1A2B"), withMessage(cloudKit(14), "ServerErrorDescription", "")},
        {record("a-lower"), cloudKit(11)},
        {{std::nullopt, "zone key"}, cloudKit(26)},
        {record("B2"), partial({{record("CD_Dictation.99"), withMessage(cloudKit(12), "CKErrorDescription", "bad field")}})},
        {record("A1"), withMessage(cloudKit(14), "ServerErrorDescription", "kept")},
        {record("A1"), cloudKit(14)}, // without a message it does not replace one with
        {record(".CD_x"), cloudKit(38)},
        {record("CD_Snippet"), cloudKit(1)},
    });
    const auto failures = CloudKitPartialFailure::recordFailures(&batch);
    std::vector<std::string> lines;
    for (const auto& f : failures) lines.push_back(f.description());
    // Sorted by record name in byte order, not by type: the dot comes before capitals, and
    // capitals before "a-lower".
    EXPECT_THAT(lines, ElementsAre("record ?/.CD_x refused: 38 CKError 38",
                                   "record ?/A1 refused: 14 serverRecordChanged \u2014 kept",
                                   "record CD_Dictation/CD_Dictation.99 refused: 12 invalidArguments \u2014 bad field",
                                   "record ?/CD_Snippet refused: 1 internalError",
                                   "record CD_Snippet/CD_Snippet.1A2B refused: 14 serverRecordChanged",
                                   "record ?/a-lower refused: 11 unknownItem",
                                   "record ?/zone key refused: 26 zoneNotFound"));
    // With at least one refused record named, there is nothing left to explain.
    EXPECT_EQ(CloudKitPartialFailure::unexplainedNote(&batch), std::nullopt);

    // The reverse of the "A1" pair above: here the entry with a message comes second and must
    // replace the one without.
    const CloudError later = partial({{record("A1"), cloudKit(14)}, {record("A1"), withMessage(cloudKit(14), "NSLocalizedDescription", "now")}});
    EXPECT_EQ(CloudKitPartialFailure::recordFailures(&later).front().serverMessage, "now");
}

TEST(CloudKitPartialFailure, DepthAndTheUnexplainedBatch) {
    EXPECT_THAT(CloudKitPartialFailure::recordFailures(nullptr), IsEmpty());
    EXPECT_EQ(CloudKitPartialFailure::unexplainedNote(nullptr), std::nullopt);
    const CloudError network = cloudKit(3);
    EXPECT_THAT(CloudKitPartialFailure::recordFailures(&network), IsEmpty());
    EXPECT_EQ(CloudKitPartialFailure::unexplainedNote(&network), std::nullopt);

    // A batch that failed without naming a record yields no failures, so the note takes their
    // place. The wrapping shows that the note also looks below the top error.
    const CloudError empty = wrapped(partial({}), 1);
    const auto note = CloudKitPartialFailure::unexplainedNote(&empty);
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->size(), 251u);
    EXPECT_THAT(*note, ::testing::EndsWith("--info | grep 'server message'"));

    const CloudError one = partial({{record("CD_Snippet.1"), cloudKit(14)}});
    // Seven wrappers above the batch are still searched, eight are not. The limit keeps a long
    // chain of errors from being followed without end.
    const CloudError sevenDown = wrapped(one, 7);
    EXPECT_EQ(CloudKitPartialFailure::recordFailures(&sevenDown).size(), 1u);
    const CloudError deep = wrapped(one, 8);
    EXPECT_THAT(CloudKitPartialFailure::recordFailures(&deep), IsEmpty());

    CloudError several = error("NSCocoaErrorDomain", 134400);
    // An error can have several causes side by side, and the records of each are collected.
    several.multipleUnderlying = {partial({{record("x"), cloudKit(14)}}), partial({{record("y"), cloudKit(14)}})};
    EXPECT_EQ(CloudKitPartialFailure::recordFailures(&several).size(), 2u);

    // Codes with a known name give it, other CloudKit codes their number, and codes of another
    // domain the domain too, since the same number means something else there.
    EXPECT_EQ(CloudKitPartialFailure::codeName(cloudKit(36)), "accountTemporarilyUnavailable");
    EXPECT_EQ(CloudKitPartialFailure::codeName(cloudKit(0)), "CKError 0");
    EXPECT_EQ(CloudKitPartialFailure::codeName(error("NSCocoaErrorDomain", 4)), "NSCocoaErrorDomain 4");
    // An empty message counts as none, so the search goes on to the next key.
    EXPECT_EQ(CloudKitPartialFailure::serverMessage(withMessage(withMessage(cloudKit(1), "ServerErrorDescription", ""),
                                                                "CKErrorDescription", "second")),
              "second");
}

// The names come sorted, unlike the order of the schema. The steps have 18 line breaks and end
// without one, which makes 19 lines.
TEST(CloudKitSchemaInitialization, TheStepsAndTheModelNames) {
    EXPECT_THAT(CloudKitSchemaInitialization::localModelNames(), ElementsAre("DailyRollup", "LocalAudioClip"));
    EXPECT_THAT(CloudKitSchemaInitialization::syncedModelNames(),
                ElementsAre("AppStyleOverride", "CleanupRule", "CustomKind", "Dictation", "DictionaryTerm",
                            "LearnedRule", "LearnedRuleExample", "Snippet", "SpeakerProfile", "SyncedSettings"));
    const std::string& steps = CloudKitSchemaInitialization::developerSteps();
    EXPECT_EQ(std::count(steps.begin(), steps.end(), '\n'), 18);
    EXPECT_NE(steps.find("   CloudKit, add the container iCloud.com.zop.quillotte.\n"), std::string::npos);
    EXPECT_TRUE(steps.ends_with("there should not be."));

    // Step 1 sends the developer to the file whose list the entitlement
    // reader and the application groups read.
    const std::size_t open = steps.find("entitlements (");
    ASSERT_NE(open, std::string::npos);
    const std::size_t start = open + std::string_view("entitlements (").size();
    // Takes the path between the parentheses. Without a closing one the rest of the text would be
    // taken, and opening the file below would fail.
    const std::string named = steps.substr(start, steps.find(')', start) - start);
    std::ifstream file(std::filesystem::path(QUILLOTTE_SOURCE_DIR) / named);
    ASSERT_TRUE(file) << named;
    const std::string source{std::istreambuf_iterator<char>(file), {}};
    // It is not enough that the file exists: it has to define the function with the entitlements,
    // so moving that function means changing the steps too.
    EXPECT_NE(source.find("const Entitlements& compiledEntitlements()"), std::string::npos) << named;
}

} // namespace
} // namespace quillotte
