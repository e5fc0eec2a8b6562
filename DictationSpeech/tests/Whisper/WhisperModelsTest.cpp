/*
 * Runs the model folder lookup, the move into the base folder, the variant choice, the
 * prepared-model ledger and the hub download against real folders on disk. Each case sets up a
 * scratch tree and in-memory settings through the shared fixture, calls the code, then reads back
 * both the tree and the settings, because a lookup can change either. State carries over between
 * the steps of one test, so their order matters: a second lookup starts from what the first one
 * stored. The download case gets its files from a loopback server and runs its tasks on a
 * hand-driven scheduler.
 */
#include "DictationSpeech/Whisper/WhisperModels.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Whisper/CompiledModelCache.h"
#include "DictationSpeech/Whisper/SpeechModelLedger.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Whisper/CurlWhisperModelHub.h"
#include "Platform/tests/support/LoopbackHttpServer.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillotte;
namespace fs = std::filesystem;

namespace {

// The slash makes this two folder levels on disk, so a variant v lies at models/owner/repo/v below
// the base folder.
const std::string kRepo = "owner/repo";

// A scratch tree and empty settings for one test. The tree's name comes from the process and the
// test, so two fixtures alive at once in the same test would share it, and the second constructor
// would wipe the first one's files.
struct Fixture {
    // Needs a running test: current_test_info() is null outside one. The process id keeps
    // simultaneous runs of the same test apart.
    fs::path root = fs::temp_directory_path() / ("quillotte-models-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Initialised from root, so it must stay declared after it. The quillotte/whisper.cpp ending
    // is what the re-rooting cases look for in stored absolute paths, and the depth of three
    // folders is what "../../../" climbs in a later test.
    fs::path base = root / "data" / "quillotte" / "whisper.cpp";
    platform::InMemoryUserDefaults defaults;

    Fixture() {
        // An earlier run that was killed may have left a tree under a reused process id; its files
        // would turn up as extra variants.
        fs::remove_all(root);
        fs::create_directories(base);
    }
    ~Fixture() { fs::remove_all(root); }

    // Creates a variant folder and returns its path. With usable false no model file is written,
    // but one already there is not removed either. The file's text holds the variant's name, so a
    // test can tell which copy survived.
    fs::path variant(const std::string& name, bool usable = true) {
        const fs::path folder = base / "models" / kRepo / name;
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller looks.
        if (usable) std::ofstream(folder / "ggml-model.bin") << "model " << name;
        return folder;
    }
    // Gives nullopt for a key that is not set, which keeps it apart from a stored empty string. A
    // value that is not a string makes std::get throw and so fails the test.
    std::optional<std::string> setting(std::string_view key) const {
        auto v = defaults.value(key);
        if (!v) return std::nullopt;
        return std::get<std::string>(*v);
    }
    // Not a plain query: it may write settings, drop the absolute one and move a folder, so each
    // call sets the scene for the next.
    std::optional<fs::path> resolve() { return WhisperModels::modelFolder(defaults, base, kRepo); }
    // A missing file reads as an empty string, so comparing with non-empty text also proves that
    // the file exists.
    static std::string readText(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

} // namespace

TEST(WhisperModels, FindsTheFirstUsableDownloadedVariantAndRemembersIt) {
    Fixture f;
    // With no variant on disk the lookup finds nothing and must leave the settings untouched.
    EXPECT_EQ(f.resolve(), std::nullopt);
    EXPECT_TRUE(f.defaults.allKeys().empty());

    // The folder "a" exists but holds no model, so it is passed over; "b" and "c" both qualify and
    // "b" wins.
    f.variant("a", false);
    const fs::path b = f.variant("b");
    f.variant("c");
    EXPECT_EQ(f.resolve(), b);
    EXPECT_EQ(f.setting(WhisperModels::variantKey), "b");
    EXPECT_EQ(f.setting(WhisperModels::relativeFolderKey), "models/owner/repo/b");

    // The stored folder loses its model: the next usable one is taken; the
    // stored variant stays as it was.
    fs::remove(b / "ggml-model.bin");
    EXPECT_EQ(f.resolve(), f.base / "models" / kRepo / "c");
    EXPECT_EQ(f.setting(WhisperModels::relativeFolderKey), "models/owner/repo/c");
    EXPECT_EQ(f.setting(WhisperModels::variantKey), "b");
}

TEST(WhisperModels, AnOlderAbsoluteSettingIsReRootedOntoThisBaseFolder) {
    Fixture f;
    // The stored path below names another home folder. Only its tail, models/owner/repo/v, is
    // shared with this folder, which must exist for the re-rooted path to be usable.
    const fs::path v = f.variant("v");
    ASSERT_TRUE(f.defaults.setValue(WhisperModels::folderKey,
                                    platform::DefaultsValue("/home/other/.local/share/quillotte/whisper.cpp/models/owner/repo/v")));
    EXPECT_EQ(f.resolve(), v);
    // The lookup also converts the setting: the relative key is written and the absolute one
    // removed.
    EXPECT_EQ(f.setting(WhisperModels::relativeFolderKey), "models/owner/repo/v");
    EXPECT_EQ(f.setting(WhisperModels::folderKey), std::nullopt);
}

TEST(WhisperModels, AFolderOutsideTheBaseIsMovedIn) {
    Fixture f;
    const fs::path outside = f.root / "Downloads" / "my-model";
    // The subfolder shows that the folder moves as a whole, not just its model file.
    fs::create_directories(outside / "notes");
    std::ofstream(outside / "ggml-model.bin") << "mine";
    std::ofstream(outside / "notes" / "readme") << "kept with it";
    ASSERT_TRUE(f.defaults.setValue(WhisperModels::folderKey, platform::DefaultsValue(outside.string())));
    const fs::path destination = f.base / "models" / kRepo / "my-model";
    EXPECT_EQ(f.resolve(), destination);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(f.readText(destination / "ggml-model.bin"), "mine");
    EXPECT_EQ(f.readText(destination / "notes" / "readme"), "kept with it");
    EXPECT_TRUE(fs::exists(f.base / "CACHEDIR.TAG"));
    EXPECT_EQ(f.setting(WhisperModels::relativeFolderKey), "models/owner/repo/my-model");
    EXPECT_EQ(f.setting(WhisperModels::folderKey), std::nullopt);
    // No variant was stored beforehand, so the name comes from the last part of the moved folder's
    // path.
    EXPECT_EQ(f.setting(WhisperModels::variantKey), "my-model");
}

TEST(WhisperModels, AFolderOutsideIsDeletedWhenTheBaseHoldsAUsableCopy) {
    Fixture f;
    const fs::path destination = f.variant("v");
    const fs::path outside = f.root / "elsewhere" / "v";
    fs::create_directories(outside);
    // The text differs from the "model v" at the destination, so the read below shows that the
    // copy in the base was kept and not overwritten.
    std::ofstream(outside / "ggml-model.bin") << "old copy";
    EXPECT_EQ(WhisperModels::adoptIntoBase(outside, f.base, kRepo), destination);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(f.readText(destination / "ggml-model.bin"), "model v");

    // A destination that is a link to the found folder is that folder: it stays.
    const fs::path linked = f.root / "linked" / "w";
    fs::create_directories(linked);
    std::ofstream(linked / "ggml-model.bin") << "linked";
    // Here source and destination are one folder under two paths. Deleting the source as a
    // duplicate would destroy the only copy.
    fs::create_directory_symlink(linked, f.base / "models" / kRepo / "w");
    EXPECT_EQ(WhisperModels::adoptIntoBase(linked, f.base, kRepo), f.base / "models" / kRepo / "w");
    EXPECT_EQ(f.readText(linked / "ggml-model.bin"), "linked");
}

// What already lies at the destination without a usable model (a download
// cut short, a folder of the user's) is never replaced: the outside folder
// is used where it is, nothing is remembered, and the next resolution tries again.
TEST(WhisperModels, NothingAtTheDestinationIsReplaced) {
    Fixture f;
    const fs::path outside = f.root / "Downloads" / "v";
    fs::create_directories(outside);
    std::ofstream(outside / "ggml-model.bin") << "mine";
    ASSERT_TRUE(f.defaults.setValue(WhisperModels::folderKey, platform::DefaultsValue(outside.string())));
    const fs::path destination = f.variant("v", /*usable=*/false);
    // The destination now exists and is not empty, yet has no usable model, which is the case
    // between a free place and a finished copy.
    std::ofstream(destination / "ggml-model.bin.part") << "half";
    EXPECT_EQ(f.resolve(), outside);
    EXPECT_EQ(f.readText(destination / "ggml-model.bin.part"), "half");
    EXPECT_EQ(f.readText(outside / "ggml-model.bin"), "mine");
    EXPECT_EQ(f.setting(WhisperModels::relativeFolderKey), std::nullopt);
    // The absolute setting has to survive, since it is the only record of where the outside folder
    // lies; the later lookups in this test depend on it.
    EXPECT_EQ(f.setting(WhisperModels::folderKey), outside.string());
    EXPECT_FALSE(fs::exists(f.base / "CACHEDIR.TAG"));

    // A move that cannot happen (the download folder cannot be made) leaves it too.
    fs::remove_all(f.base / "models");
    // A plain file in place of a parent folder stops folder creation even for root, which taking
    // away permissions would not.
    std::ofstream(f.base / "models") << "a file in the way";
    EXPECT_EQ(f.resolve(), outside);
    EXPECT_TRUE(fs::exists(outside / "ggml-model.bin"));

    // Once the way is clear, the next resolution moves it in.
    fs::remove(f.base / "models");
    EXPECT_EQ(f.resolve(), f.base / "models" / kRepo / "v");
    EXPECT_FALSE(fs::exists(outside));
}

TEST(WhisperModels, AFolderOnAnotherFileSystemIsMovedByCopying) {
    const fs::path other = "/dev/shm";
    Fixture f;
    struct stat a {
    }, b{};
    // A rename works only within one file system. If both paths report the same device, a plain
    // rename would do and the copying would go untested, so the test is skipped.
    if (::stat(other.c_str(), &a) != 0 || ::stat(f.root.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    // Lies outside the fixture's root, so the fixture's destructor does not reach it; the last
    // line of the test removes the parent folder.
    const fs::path outside = other / ("quillotte-models-" + std::to_string(::getpid())) / "far";
    fs::create_directories(outside / "sub");
    std::ofstream(outside / "ggml-model.bin") << "far away";
    std::ofstream(outside / "sub" / "x") << "x";
    const fs::path destination = f.base / "models" / kRepo / "far";
    EXPECT_EQ(WhisperModels::adoptIntoBase(outside, f.base, kRepo), destination);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(f.readText(destination / "ggml-model.bin"), "far away");
    EXPECT_EQ(f.readText(destination / "sub" / "x"), "x");
    // No folder under the in-between name may stay beside the finished one.
    EXPECT_FALSE(fs::exists(destination.parent_path() / ".far.moving"));
    fs::remove_all(outside.parent_path());
}

// Every stored setting that is there is followed, as a path below its folder.
TEST(WhisperModels, EveryStoredSettingGivesACandidate) {
    struct Row {
        const char* name;
        std::string_view key;
        std::string value;
        std::string expected; // below the fixture's root; empty: no candidate
    };
    // clang-format off
    const Row rows[] = {
        {"relativeClimbsOut",   WhisperModels::relativeFolderKey, "../../Downloads/m",        "data/quillotte/whisper.cpp/../../Downloads/m"},
        {"relativeWithSlash",   WhisperModels::relativeFolderKey, "/models/owner/repo/v",     "data/quillotte/whisper.cpp/models/owner/repo/v"},
        {"relativeEmpty",       WhisperModels::relativeFolderKey, "",                         "data/quillotte/whisper.cpp/"},
        {"variantNested",       WhisperModels::variantKey,        "a/b",                      "data/quillotte/whisper.cpp/models/owner/repo/a/b"},
        {"variantWithSlash",    WhisperModels::variantKey,        "/v",                       "data/quillotte/whisper.cpp/models/owner/repo/v"},
        {"reRootedClimbsOut",   WhisperModels::folderKey,         "/h/quillotte/whisper.cpp/../x", "data/quillotte/whisper.cpp/../x"},
        {"absoluteEmpty",       WhisperModels::folderKey,         "",                         ""},
        {"absoluteNotAbsolute", WhisperModels::folderKey,         "models/v",                 ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        ASSERT_TRUE(f.defaults.setValue(row.key, platform::DefaultsValue(row.value)));
        const auto candidates = WhisperModels::candidateFolders(f.defaults, f.base, kRepo);
        std::vector<fs::path> expected;
        // An absolute setting gives up to two candidates in this order: the path as stored, then
        // its re-rooted form. "/h/quillotte/whisper.cpp/../x" gives itself and then the base
        // folder followed by "../x"; "models/v" gives none.
        if (row.key == WhisperModels::folderKey && row.value.starts_with("/")) expected.emplace_back(row.value);
        if (!row.expected.empty()) expected.push_back(f.root / row.expected);
        // Paths compare part by part without being resolved, so a ".." must still be there and an
        // ending slash counts.
        EXPECT_EQ(candidates, expected);
    }

    // A relative setting that leads out of the base folder is followed, and
    // the folder it finds is moved in.
    Fixture f;
    const fs::path outside = f.root / "Downloads" / "m";
    fs::create_directories(outside);
    std::ofstream(outside / "ggml-model.bin") << "mine";
    // The base lies three folders below the root, so three steps up reach the root and then
    // Downloads/m.
    ASSERT_TRUE(f.defaults.setValue(WhisperModels::relativeFolderKey, platform::DefaultsValue("../../../Downloads/m")));
    EXPECT_EQ(f.resolve(), f.base / "models" / kRepo / "m");
    EXPECT_EQ(f.setting(WhisperModels::relativeFolderKey), "models/owner/repo/m");
    EXPECT_FALSE(fs::exists(outside));
}

TEST(WhisperModels, RecommendsThePreferredSupportedVariant) {
    using Support = platform::WhisperModelSupport;
    struct Row {
        const char* name;
        Support support;
        std::string expected;
    };
    // Each support value holds a default, the offered variants and the disabled ones. In the first
    // row the turbo variant is disabled, leaving x-large-v3; an empty offer falls back to the
    // default; in the last row large-v3-turbo beats medium although it is listed second.
    const Row rows[] = {
        {"disabledPreference", {"base.en", {"x-large-v3", "x-large-v3-v20240930_turbo"}, {"x-large-v3-v20240930_turbo"}}, "x-large-v3"},
        {"emptyList", {"base.en", {}, {}}, "base.en"},
        {"processorMachine", {"base.en", {"tiny.en", "base.en", "large-v3", "medium"}, {"large-v3", "medium"}}, "base.en"},
        {"morePreferredWins", {"d", {"medium", "large-v3-turbo"}, {}}, "large-v3-turbo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WhisperModels::recommendedVariant(row.support), row.expected);
    }
}

TEST(WhisperModels, FingerprintsFollowSymbolicLinksAndSizesCountFiles) {
    Fixture f;
    const fs::path real = f.variant("real");
    fs::create_symlink(real, f.root / "link");
    EXPECT_EQ(WhisperModels::folderFingerprint(f.root / "link"), WhisperModels::folderFingerprint(real));
    // "model copy" and "model real" are both ten bytes long, so the size of the model file alone
    // cannot tell these folders apart.
    EXPECT_NE(WhisperModels::folderFingerprint(f.variant("copy")), WhisperModels::folderFingerprint(real));
    const std::string fp = WhisperModels::folderFingerprint(real);
    EXPECT_TRUE(fp.size() <= 16 && fp.find_first_not_of("0123456789abcdef") == std::string::npos);

    fs::create_directories(f.root / "sized" / "sub");
    EXPECT_EQ(WhisperModels::folderSize(f.root / "sized"), 0);
    std::ofstream(f.root / "sized" / "sub" / "a") << std::string(10, 'a');
    std::ofstream(f.root / "sized" / "sub" / "b") << std::string(20, 'b');
    EXPECT_EQ(WhisperModels::folderSize(f.root / "sized"), 30);

    // The ledger matches only this folder on this build.
    platform::InMemoryUserDefaults defaults;
    // Reached through a linked parent folder, the folder keeps its name and its stamp.
    fs::create_symlink(real.parent_path(), f.root / "alias");
    SpeechModelLedger::record(SpeechModelStage::graphics, f.root / "alias" / "real", defaults);
    EXPECT_EQ(SpeechModelLedger::preparedStages(real, defaults), std::set<SpeechModelStage>{SpeechModelStage::graphics});
    EXPECT_EQ(SpeechModelLedger::preparationPlan(real, defaults), SpeechModelPreparationPlan::fallback);
    EXPECT_TRUE(SpeechModelLedger::preparedStages(f.variant("other"), defaults).empty());
    // The name part matches this folder, but the fingerprint and the build do not, so the entry
    // must not count and the plan drops from fallback to coldDefault.
    ASSERT_TRUE(defaults.setValue(SpeechModelLedger::graphicsKey, platform::DefaultsValue("x|older build|real")));
    EXPECT_EQ(SpeechModelLedger::preparationPlan(real, defaults), SpeechModelPreparationPlan::coldDefault);
    SpeechModelLedger::forget(defaults);
    EXPECT_TRUE(defaults.allKeys().empty());
}

TEST(WhisperModels, AnUnreadableSubFolderCountsNothingAndTheRestStillCounts) {
    if (::geteuid() == 0) GTEST_SKIP() << "every folder is readable for root";
    Fixture f;
    for (const char* sub : {"a", "b", "c", "d", "e", "f"}) {
        fs::create_directories(f.root / "sized" / sub);
        std::ofstream(f.root / "sized" / sub / "file") << std::string(10, 'x');
    }
    // Without permissions "b" cannot be listed, so its 10 bytes drop out and the other five
    // folders give 5 × 10 = 50.
    fs::permissions(f.root / "sized" / "b", fs::perms::none);
    const auto size = WhisperModels::folderSize(f.root / "sized");
    // Must be restored before the fixture goes: remove_all would throw on the closed folder, and
    // an exception leaving a destructor ends the program.
    fs::permissions(f.root / "sized" / "b", fs::perms::owner_all);
    EXPECT_EQ(size, 50);
}

TEST(WhisperModels, ClearingTheChoiceForgetsWhatWasPreparedForIt) {
    Fixture f;
    const fs::path folder = f.variant("b");
    ASSERT_EQ(f.resolve(), folder);
    // The lookup stored only the relative folder and the variant; adding the absolute key means
    // clearing has all three to remove.
    ASSERT_TRUE(f.defaults.setValue(WhisperModels::folderKey, platform::DefaultsValue(folder.string())));
    SpeechModelLedger::record(SpeechModelStage::graphics, folder, f.defaults);
    SpeechModelLedger::record(SpeechModelStage::neuralEngine, folder, f.defaults);
    // A setting that has nothing to do with the model choice and must outlive the clearing.
    ASSERT_TRUE(f.defaults.setValue("speechEngine", platform::DefaultsValue("whisper")));

    WhisperModels::clearChoice(f.defaults);
    EXPECT_EQ(f.defaults.allKeys(), std::vector<std::string>{"speechEngine"});
    EXPECT_TRUE(SpeechModelLedger::preparedStages(folder, f.defaults).empty());
    EXPECT_EQ(WhisperModels::variant(f.defaults), std::nullopt);
}

TEST(WhisperModels, TheSystemBuildIsOneWordThatCanNameACacheFolder) {
    const std::string build = SpeechModelLedger::osBuild();
    ASSERT_FALSE(build.empty());
    // Hex digits alone rule out both a slash, which would split the folder name, and the "|" that
    // separates the parts of a stamp.
    EXPECT_EQ(build.find_first_not_of("0123456789abcdef"), std::string::npos) << build;
    EXPECT_EQ(SpeechModelLedger::osBuild(), build);

    // A folder named by an earlier build is reclaimed beside this build's own.
    Fixture f;
    const fs::path cache = f.root / "compiled-models";
    fs::create_directories(cache / build);
    fs::create_directories(cache / "0123456789abcdef");
    EXPECT_EQ(CompiledModelCache::reclaim(cache, build, ::getpid(), [](std::int32_t) { return false; }),
              (CompiledModelCache::ReclaimReport{0, 1, 0}));
    EXPECT_TRUE(fs::exists(cache / build));
    EXPECT_FALSE(fs::exists(cache / "0123456789abcdef"));

    const fs::path folder = f.variant("b");
    const std::string stamp = SpeechModelLedger::currentStamp(folder);
    EXPECT_EQ(stamp, WhisperModels::folderFingerprint(folder) + "|" + build + "|b");
}

TEST(WhisperModels, DownloadsTheRecommendedVariantFromTheHubAndRecordsIt) {
    Fixture f;
    quillotte::testing::LoopbackHttpServer server;
    const std::string model(50000, 'w');
    // The lfs part gives the true length, 50000, and the hash of the served body, while the outer
    // size says 1. Doubled braces are fmt's escape for single ones.
    server.route("/api/models/owner/repo/tree/main",
                 {fmt::format(R"([{{"type":"file","path":"ggml-base.en.bin","size":1,"lfs":{{"oid":"{}","size":{}}}}}])",
                              platform::sha256Hex(model), model.size()),
                  "application/json"});
    server.route("/owner/repo/resolve/main/ggml-base.en.bin", {model});
    platform::CurlWhisperModelHub::Settings settings;
    settings.endpoint = server.endpoint();
    settings.repository = kRepo;
    std::shared_ptr<platform::WhisperModelHub> hub = std::move(*platform::CurlWhisperModelHub::create(settings));

    ManualScheduler scheduler;
    // A base folder that cannot be made: the download fails before any file
    // is fetched, and no setting is written.
    std::ofstream(f.root / "blocked") << "a file where a folder should be";
    auto blocked = spawn(scheduler.main(), WhisperModels::download(scheduler.blocking(), hub, f.defaults,
                                                                   f.root / "blocked" / "whisper.cpp", [](double) {}));
    scheduler.runUntilIdle();
    // The result can be read only from a finished task, so this has to stop the test instead of
    // letting it go on.
    ASSERT_TRUE(blocked.isFinished());
    EXPECT_FALSE(blocked.finishedValue()->has_value());
    EXPECT_TRUE(f.defaults.allKeys().empty());
    // Checked before the second download, which does fetch this file.
    EXPECT_EQ(server.requests("/owner/repo/resolve/main/ggml-base.en.bin"), 0);

    // The callback holds this by reference, so it is declared ahead of the task and outlives it.
    std::vector<double> progress;
    auto handle = spawn(scheduler.main(), WhisperModels::download(scheduler.blocking(), hub, f.defaults, f.base,
                                                                  [&](double p) { progress.push_back(p); }));
    scheduler.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    auto folder = *handle.finishedValue();
    ASSERT_TRUE(folder.has_value()) << folder.error().description();
    // The folder is named after the variant, base.en, which is the file name ggml-base.en.bin
    // without its prefix and extension.
    EXPECT_EQ(*folder, f.base / "models" / kRepo / "base.en");
    EXPECT_EQ(f.setting(WhisperModels::variantKey), "base.en");
    EXPECT_EQ(f.setting(WhisperModels::relativeFolderKey), "models/owner/repo/base.en");
    // A later lookup accepts the downloaded folder although its file is not called ggml-model.bin
    // like the fixture's.
    EXPECT_EQ(f.resolve(), *folder);
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
}
