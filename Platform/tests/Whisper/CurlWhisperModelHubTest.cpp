/*
 * Drives the model hub client against an HTTP server on the loopback, so listing, download, resume
 * and refusal are tested without the network. `Hub` serves a listing and one model file, and a
 * test replaces a route to make the server misbehave. Downloads land in a temporary folder under
 * models/owner/repo/<variant>, first as ggml-model.bin.part and then as ggml-model.bin. The tests
 * look at three things: the returned value or error, the files left on disk, and the requests the
 * server counted.
 */
#include "Platform/Whisper/CurlWhisperModelHub.h"
#include "Platform/Whisper/WhisperModelFolder.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/tests/support/LoopbackHttpServer.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace quillotte::platform;
using quillotte::testing::LoopbackHttpServer;
namespace fs = std::filesystem;

namespace {

// The server, folder and model content that a test works with. The members are initialised in the
// order they are declared, so `model` is ready when the constructor hashes it.
struct Hub {
    LoopbackHttpServer server;
    // The process id and the test's name keep parallel runs apart. `current_test_info()` is null
    // outside a running test, so a `Hub` has to be created inside a test body.
    fs::path base = fs::temp_directory_path() / ("quillotte-hub-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // 300003 bytes, long enough to be cut off partway; the different ending shows whether the tail
    // arrived in its place.
    std::string model = std::string(300000, 'm') + "end";

    Hub() {
        // A run that was killed may have left a folder of the same name, and leftover files would
        // change what a download does.
        fs::remove_all(base);
        listing(sha256Hex(model), std::int64_t(model.size()));
        server.route("/owner/repo/resolve/main/ggml-tiny.en.bin", {model});
    }
    ~Hub() { fs::remove_all(base); }

    // Serves the listing with the given hash and size for tiny.en; calling it again replaces the
    // one before. For the model files the outer size of 134 is that of the pointer, and the real
    // size and hash stand under "lfs". The other entries are there to be left out or disabled: a
    // directory, a README, a model of about 3 GB and a name containing "../". Braces are doubled
    // because fmt reads the text as a format string.
    void listing(const std::string& sha, std::int64_t size) {
        const std::string json = fmt::format(
            R"([{{"type":"directory","path":"models"}},
                {{"type":"file","path":"README.md","size":10,"oid":"abc"}},
                {{"type":"file","path":"ggml-tiny.en.bin","size":134,"lfs":{{"oid":"{}","size":{},"pointerSize":134}}}},
                {{"type":"file","path":"ggml-large-v3.bin","size":134,"lfs":{{"oid":"{}","size":3095033483}}}},
                {{"type":"file","path":"ggml-../../evil.bin","size":5,"lfs":{{"oid":"{}","size":5}}}}])",
            sha, size, sha, sha);
        server.route("/api/models/owner/repo/tree/main", {json, "application/json"});
    }

    // Each call builds a new client, so two downloads in one test share the folder on disk and the
    // server, but no client object.
    std::unique_ptr<CurlWhisperModelHub> hub() {
        CurlWhisperModelHub::Settings settings;
        settings.endpoint = server.endpoint();
        settings.repository = "owner/repo";
        auto made = CurlWhisperModelHub::create(settings);
        EXPECT_TRUE(made.has_value());
        return std::move(*made);
    }

    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Must equal the path routed in `Hub`, since tests use it both to replace that route and to read
// its request count.
const std::string modelPath = "/owner/repo/resolve/main/ggml-tiny.en.bin";

} // namespace

TEST(CurlWhisperModelHub, ListsTheVariantsAndDisablesThoseTooLargeForThisMachine) {
    Hub h;
    const WhisperModelSupport support = h.hub()->modelSupport({});
    EXPECT_EQ(support.defaultVariant, "base.en");
    // The order is that of the listing. A disabled variant still counts as supported, so large-v3
    // is in both lists, while the directory, the README and the name with "../" are in neither.
    EXPECT_EQ(support.supported, (std::vector<std::string>{"tiny.en", "large-v3"}));
    EXPECT_EQ(support.disabled, (std::vector<std::string>{"large-v3"}));
}

TEST(CurlWhisperModelHub, AnUnreachableHubLeavesTheDefaultAlone) {
    CurlWhisperModelHub::Settings settings;
    {
        // The server is destroyed at the end of this block, which leaves an endpoint where nothing
        // answers any more.
        LoopbackHttpServer gone;
        settings.endpoint = gone.endpoint();
    }
    auto hub = CurlWhisperModelHub::create(settings);
    ASSERT_TRUE(hub.has_value());
    // Creating the client succeeds without a reachable hub; the failure shows only as empty lists
    // beside the default variant.
    EXPECT_EQ((*hub)->modelSupport({}), (WhisperModelSupport{"base.en", {}, {}}));
}

TEST(CurlWhisperModelHub, DownloadsChecksAndRecordsTheModel) {
    Hub h;
    std::vector<double> progress;
    auto folder = h.hub()->download("tiny.en", h.base, [&](double f) { progress.push_back(f); }, {});
    ASSERT_TRUE(folder.has_value()) << folder.error().detail;
    EXPECT_EQ(*folder, h.base / "models" / "owner" / "repo" / "tiny.en");
    // The file has the same name for every variant; the folder tells the variants apart.
    EXPECT_EQ(Hub::read(*folder / "ggml-model.bin"), h.model);
    EXPECT_TRUE(WhisperModelFolder::verify(*folder));
    auto manifest = WhisperModelFolder::readManifest(*folder);
    // Two layers are checked: the read did not fail, and there was a manifest to read.
    ASSERT_TRUE(manifest && *manifest);
    EXPECT_EQ((*manifest)->files.at(0).sha256, sha256Hex(h.model));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    // Progress may repeat a value but must not go back, and it has to finish at exactly 1.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // A second download finds the folder intact and fetches nothing.
    const int before = h.server.requests(modelPath);
    ASSERT_TRUE(h.hub()->download("tiny.en", h.base, {}, {}));
    // Only requests for the model's own path are counted, so fetching the listing again would not
    // show here.
    EXPECT_EQ(h.server.requests(modelPath), before);
}

TEST(CurlWhisperModelHub, ALostConnectionIsResumedFromWhereItEnded) {
    Hub h;
    LoopbackHttpServer::Route route{h.model};
    // The server drops the connection once, after 100000 of the 300003 bytes, and answers the next
    // request normally.
    route.breakOffOnceAfter = 100000;
    h.server.route(modelPath, route);
    auto folder = h.hub()->download("tiny.en", h.base, {}, {});
    ASSERT_TRUE(folder.has_value()) << folder.error().detail;
    EXPECT_EQ(h.server.requests(modelPath), 2);
    // Bytes 0 to 99999 had arrived, so the second request starts at 100000 and fetches the
    // remaining 200003. Both requests belong to the single `download` call.
    EXPECT_EQ(h.server.lastRange(modelPath), "bytes=100000-");
    EXPECT_EQ(Hub::read(*folder / "ggml-model.bin"), h.model);
}

TEST(CurlWhisperModelHub, AServerThatIgnoresTheRangeStartsTheFileAfresh) {
    Hub h;
    const fs::path folder = h.base / "models" / "owner" / "repo" / "tiny.en";
    fs::create_directories(folder);
    // Leaves 11 bytes from an earlier try. The temporary stream closes at the end of the
    // statement, so they are on disk before the download begins.
    std::ofstream(folder / "ggml-model.bin.part", std::ios::binary) << "stale bytes";
    LoopbackHttpServer::Route route{h.model};
    // The whole file comes back even when a range was asked for. Appending it to the 11 old bytes
    // would give 300014 bytes with a wrong start.
    route.honoursRange = false;
    h.server.route(modelPath, route);
    auto downloaded = h.hub()->download("tiny.en", h.base, {}, {});
    ASSERT_TRUE(downloaded.has_value()) << downloaded.error().detail;
    EXPECT_EQ(Hub::read(folder / "ggml-model.bin"), h.model);
}

TEST(CurlWhisperModelHub, AFileThatDoesNotMatchItsListingIsRemovedAndReported) {
    Hub h;
    // The hash has the right length and the size is correct, so only comparing the content can
    // reveal the mismatch.
    h.listing(std::string(64, 'a'), std::int64_t(h.model.size()));
    auto folder = h.hub()->download("tiny.en", h.base, {}, {});
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().error, WhisperError::checksumMismatch);
    const fs::path variant = h.base / "models" / "owner" / "repo" / "tiny.en";
    EXPECT_FALSE(fs::exists(variant / "ggml-model.bin"));
    // The partial file has to go as well, or the next try would resume from bytes already known to
    // be wrong.
    EXPECT_FALSE(fs::exists(variant / "ggml-model.bin.part"));
    EXPECT_FALSE(WhisperModelFolder::holdsModel(variant));
}

TEST(CurlWhisperModelHub, RefusesUnsafeNamesAndPlainHttpOutsideTheLoopback) {
    Hub h;
    struct Row {
        const char* name;
        std::string variant;
        WhisperError error;
    };
    // The first two names are refused for their form. "medium" is well formed and fails only
    // because the listing does not have it.
    const Row rows[] = {{"parentFolder", "../../evil", WhisperError::invalidName},
                        {"hidden", ".tiny", WhisperError::invalidName},
                        {"notListed", "medium", WhisperError::variantNotListed}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto folder = h.hub()->download(row.variant, h.base, {}, {});
        ASSERT_FALSE(folder.has_value());
        EXPECT_EQ(folder.error().error, row.error);
    }
    EXPECT_FALSE(fs::exists(h.base / "evil.bin"));

    CurlWhisperModelHub::Settings settings;
    settings.endpoint = "http://hub.example.org";
    auto insecure = CurlWhisperModelHub::create(settings);
    ASSERT_FALSE(insecure.has_value());
    EXPECT_EQ(insecure.error().error, WhisperError::insecureEndpoint);
    // With https the endpoint check passes, so the error that follows can only come from the
    // repository name.
    settings.endpoint = "https://hub.example.org";
    settings.repository = "../repo";
    auto badRepository = CurlWhisperModelHub::create(settings);
    ASSERT_FALSE(badRepository.has_value());
    EXPECT_EQ(badRepository.error().error, WhisperError::invalidName);
}

TEST(CurlWhisperModelHub, ACancelledDownloadKeepsWhatItFetchedForTheNextTry) {
    Hub h;
    std::stop_source stop;
    // The stop is requested from inside the progress callback, so the transfer has already begun
    // when it is cancelled.
    auto folder = h.hub()->download(
        "tiny.en", h.base, [&](double) { stop.request_stop(); }, stop.get_token());
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().error, WhisperError::cancelled);
    const fs::path variant = h.base / "models" / "owner" / "repo" / "tiny.en";
    // Unlike a wrong hash, a cancelled transfer keeps its partial file. Until a later download
    // completes it, `verify` calls the folder incomplete.
    EXPECT_TRUE(fs::exists(variant / "ggml-model.bin.part"));
    auto verified = WhisperModelFolder::verify(variant);
    ASSERT_FALSE(verified.has_value());
    EXPECT_EQ(verified.error().error, WhisperError::downloadIncomplete);
    ASSERT_TRUE(h.hub()->download("tiny.en", h.base, {}, {}));
    EXPECT_EQ(Hub::read(variant / "ggml-model.bin"), h.model);
}

TEST(CurlWhisperModelHub, ReadsEveryFieldOfAListingAsUntrusted) {
    // Each row is one listing body and whether it is accepted. 18446744073709551615 is 2^64 - 1,
    // which would turn into -1 in a signed 64-bit integer, and 1e300 fits no integer type. An
    // empty list is valid, and "lfs":null is accepted on a file.
    struct Row {
        const char* name;
        const char* body;
        bool accepted;
    };
    // clang-format off
    const Row rows[] = {
        {"typeIsANumber",        R"([{"type":1}])",                                                    false},
        {"typeIsNull",           R"([{"type":null,"path":"ggml-a.bin"}])",                             false},
        {"listIsNull",           "null",                                                               false},
        {"entryIsNull",          "[null]",                                                             false},
        {"entryIsAList",         R"([["file"]])",                                                      false},
        {"noType",               R"([{"path":"ggml-a.bin"}])",                                         false},
        {"pathIsAnObject",       R"([{"type":"file","path":{}}])",                                     false},
        {"sizeIsText",           R"([{"type":"file","path":"a","size":"12"}])",                        false},
        {"sizeIsNegative",       R"([{"type":"file","path":"a","size":-5}])",                          false},
        {"sizeWrapsToMinusOne",  R"([{"type":"file","path":"a","size":18446744073709551615}])",        false},
        {"sizeIsHuge",           R"([{"type":"file","path":"a","size":1e300}])",                       false},
        {"lfsIsText",            R"([{"type":"file","path":"a","lfs":"x"}])",                          false},
        {"oidIsANumber",         R"([{"type":"file","path":"a","lfs":{"oid":5,"size":1}}])",           false},
        {"lfsSizeIsAFraction",   R"([{"type":"file","path":"a","lfs":{"oid":"b","size":1.5}}])",       false},
        {"notJson",              "[{",                                                                 false},
        {"empty",                "[]",                                                                 true},
        {"directoryAndFile",     R"([{"type":"directory","path":"m"},{"type":"file","path":"a","size":3,"lfs":null}])", true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto files = CurlWhisperModelHub::parseListing(row.body);
        EXPECT_EQ(files.has_value(), row.accepted);
        if (!files) {
            // A refusal has to say what was wrong, since the text ends up in the error that
            // `download` returns.
            EXPECT_FALSE(files.error().empty());
        }
    }
    // The directory is left out, and a file without "lfs" keeps its plain size of 3 and gets an
    // empty hash.
    EXPECT_EQ(
        CurlWhisperModelHub::parseListing(R"([{"type":"directory","path":"m"},{"type":"file","path":"a","size":3}])"),
        (std::vector<CurlWhisperModelHub::ListedFile>{{"a", 3, ""}}));
    // Entries are counted from 0 in the message.
    EXPECT_EQ(CurlWhisperModelHub::parseListing(R"([{"type":1}])").error(), "entry 0: \"type\" is missing or not text");
}

TEST(CurlWhisperModelHub, ARefusedListingIsAnErrorNotACrash) {
    Hub h;
    // Replaces the good listing from the constructor; the model's route stays in place.
    h.server.route("/api/models/owner/repo/tree/main", {R"([{"type":1}])", "application/json"});
    auto folder = h.hub()->download("tiny.en", h.base, {}, {});
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().error, WhisperError::hubListingInvalid);
    EXPECT_NE(folder.error().detail.find("\"type\" is missing or not text"), std::string::npos)
        << folder.error().detail;
    // The same bad listing is no error here: the caller gets the default variant and empty lists,
    // as with a hub that cannot be reached.
    EXPECT_EQ(h.hub()->modelSupport({}), (WhisperModelSupport{"base.en", {}, {}}));
}
