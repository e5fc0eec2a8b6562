/*
 * Checks how an encoder and decoder pair is described by a manifest, located, hashed and staged,
 * using real files in a scratch folder. Apart from the manifest table, each test starts with a
 * Fixture, lays out a source under its scratch path, runs one staging call or several, and
 * compares the returned state, the captured log and the files left behind. Two routes are covered:
 * a pair bundled with an application is staged by link and recorded in staged.json, while an
 * export is copied and gets no receipt. Bundled sources have to sit at share/quillotte/CoreAI/
 * plus the variant name below the opened application folder, because the tests hand over only the
 * bundle and the variant.
 */
#include "DictationSpeech/CoreAI/CoreAIModelStaging.h"
#include "DictationSpeech/CoreAI/CoreAIPairStaging.h"
#include "DictationSpeech/tests/CoreAI/CoreAITestSupport.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

using namespace quillotte;
using quillotte::testing::readText;
using quillotte::testing::writeText;
namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    // The cast matters because std::toupper is undefined for negative values, which a plain char
    // can hold.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string manifestJson(const std::string& encoderPath, const std::string& encoderSha, const std::string& decoderPath,
                         const std::string& decoderSha, const std::string& compute = "cpu") {
    // Doubled braces are literal braces to fmt; only the single pairs take arguments, in the order
    // path, compute, digest for the encoder and path, digest for the decoder.
    return fmt::format(R"({{"schema": 3, "variant": "whisper-large-v3-turbo-q6",
        "encoder": {{"path": "{}", "compute": "{}", "sha256": "{}"}},
        "decoder": {{"path": "{}", "compute": "neuralEngine", "sha256": "{}", "bytes": 12}}}})",
                       encoderPath, compute, encoderSha, decoderPath, decoderSha);
}

// A source pair: an encoder package folder and a decoder file, with their manifest.
struct SourcePair {
    fs::path folder;
    // Both digests are kept as computed, even when the manifest gets them in upper case, so tests
    // can compare them directly with the lower-case values in receipts and faults.
    std::string encoderSha, decoderSha;

    // The order counts: both assets must be on disk before the encoder is hashed, and the manifest
    // comes last because it quotes the digests. A test that changes an asset afterwards therefore
    // gets a mismatch unless it rewrites the manifest too.
    explicit SourcePair(fs::path at, bool upperCaseDigests = false) : folder(std::move(at)) {
        writeText(folder / "encoder.aimodel" / "weights" / "w.bin", "encoder weights");
        writeText(folder / "encoder.aimodel" / "function.json", R"({"main": "encoder"})");
        writeText(folder / "decoder.bin", "decoder weights");
        // The encoder is a folder, so it needs the package digest over names and contents; the
        // decoder is a single file, whose digest is just the SHA-256 of its bytes.
        encoderSha = *CoreAIModelStaging::digest(folder / "encoder.aimodel");
        decoderSha = platform::sha256Hex("decoder weights");
        writeText(folder / "manifest.json",
                  manifestJson("encoder.aimodel", upperCaseDigests ? upper(encoderSha) : encoderSha, "decoder.bin",
                               upperCaseDigests ? upper(decoderSha) : decoderSha));
    }
};

// Member order is significant. The home is built from the scratch path, so scratch must be
// declared first, and destruction in reverse order keeps the scratch folder alive until the home
// is gone.
struct Fixture {
    quillotte::testing::ScratchFolder scratch;
    quillotte::testing::ScopedHome home{scratch.path() / "home"};
    platform::ScopedLogCapture logs;

    // The variant must match the one manifestJson writes and the one the tests pass to the staging
    // calls, otherwise the assertions would look in another variant's folder.
    fs::path staging() const { return *CoreAIModelStaging::stagingFolder("whisper-large-v3-turbo-q6"); }
    // The list grows over the whole test: staging a pair, repeating it unchanged, then staging
    // twice more gives 1, 1, 2 and 3 entries.
    std::vector<std::string> messages() const { return logs->messages("CoreAI"); }
};

} // namespace

// Decoding judges only the text, never the disk. A ".." component is refused even where the path
// would stay inside, as in "a/../e", while "..e" is an ordinary name. A leading slash is accepted
// because such paths are later looked up inside the folder.
TEST(CoreAIAssetManifest, DecodesTheManifestAndRejectsWhatItCannotUse) {
    struct Row {
        const char* name;
        std::string json;
        // True means only that the manifest decodes. The paths ".", "./", "" and "manifest.json"
        // pass here and are turned down later, when staging would have to replace the folder
        // itself or its manifest.
        bool readable;
    };
    // This valid entry always fills the decoder slot, so a refused row built by the helper below
    // can only be due to its encoder.
    const std::string entry = R"("path": "e", "compute": "cpu", "sha256": "AB")";
    const auto with = [&](const std::string& encoder) {
        // In the triple braces the outer two make one literal brace and the inner pair is the
        // placeholder, so each entry ends up wrapped as a JSON object.
        return fmt::format(R"({{"schema": 1, "variant": "v", "encoder": {{{}}}, "decoder": {{{}}}}})", encoder, entry);
    };
    // clang-format off
    const Row rows[] = {
        {"minimal",          with(entry),                                                   true},
        {"nullModelAndBytes", R"({"schema": 9, "variant": "v", "model": null, "encoder": {"path": "e", "compute": "cpu", "sha256": "a", "bytes": null}, "decoder": {"path": "d", "compute": "x", "sha256": "b"}})", true},
        {"nestedPath",       with(R"("path": "models/e.aimodel", "compute": "cpu", "sha256": "a")"), true},
        {"noSha256",         with(R"("path": "e", "compute": "cpu")"),                       false},
        {"wrongType",        with(R"("path": 3, "compute": "cpu", "sha256": "a")"),          false},
        {"absolutePath",     with(R"("path": "/etc/passwd", "compute": "cpu", "sha256": "a")"), true},
        {"parentPath",       with(R"("path": "../../outside", "compute": "cpu", "sha256": "a")"), false},
        {"innerParent",      with(R"("path": "a/../../b", "compute": "cpu", "sha256": "a")"), false},
        {"emptyPath",        with(R"("path": "", "compute": "cpu", "sha256": "a")"),         true},
        {"parentWithNul",    with(R"("path": "..\u0000", "compute": "cpu", "sha256": "a")"), false},
        {"nulInside",        with(R"("path": "enc\u0000oder", "compute": "cpu", "sha256": "a")"), false},
        {"tab",              with(R"("path": "enc\toder", "compute": "cpu", "sha256": "a")"), true},
        {"delete",           with("\"path\": \"enc\x7f\", \"compute\": \"cpu\", \"sha256\": \"a\""), true},
        {"here",             with(R"("path": ".", "compute": "cpu", "sha256": "a")"),        true},
        {"hereSlash",        with(R"("path": "./", "compute": "cpu", "sha256": "a")"),       true},
        {"hereInside",       with(R"("path": "./e", "compute": "cpu", "sha256": "a")"),      true},
        {"innerHere",        with(R"("path": "a/./e", "compute": "cpu", "sha256": "a")"),    true},
        {"doubleSlash",      with(R"("path": "a//e", "compute": "cpu", "sha256": "a")"),     true},
        {"trailingSlash",    with(R"("path": "a/", "compute": "cpu", "sha256": "a")"),       true},
        {"theManifest",      with(R"("path": "manifest.json", "compute": "cpu", "sha256": "a")"), true},
        {"theReceipt",       with(R"("path": "staged.json", "compute": "cpu", "sha256": "a")"), false},
        {"belowTheReceipt",  with(R"("path": "staged.json/e", "compute": "cpu", "sha256": "a")"), true},
        {"theReceiptHere",   with(R"("path": "./staged.json/", "compute": "cpu", "sha256": "a")"), false},
        {"parentInside",     with(R"("path": "a/../e", "compute": "cpu", "sha256": "a")"), false},
        {"negativeBytes",    with(R"("path": "e", "compute": "cpu", "sha256": "a", "bytes": -1)"), true},
        {"wrappingBytes",    with(R"("path": "e", "compute": "cpu", "sha256": "a", "bytes": 18446744073709551615)"), false},
        {"hugeBytes",        with(R"("path": "e", "compute": "cpu", "sha256": "a", "bytes": 1e300)"), false},
        {"dotInName",        with(R"("path": "..e/e.aimodel", "compute": "cpu", "sha256": "a")"), true},
        {"notJson",          "{",                                                            false},
        {"notAnObject",      "[1]",                                                          false},
    };
    // clang-format on
    for (const auto& row : rows) {
        // The trace puts the row's name into a failure, and EXPECT rather than ASSERT lets the
        // remaining rows run.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CoreAIAssetManifest::decode(row.json).has_value(), row.readable);
    }
    auto decoded = CoreAIAssetManifest::decode(with(entry));
    ASSERT_TRUE(decoded.has_value());
    // The exact text fixes the key order and the lack of spaces, and shows that an absent model or
    // bytes is left out rather than written as null. The digest keeps its upper case here;
    // lower-casing happens later, on the way to the receipt.
    EXPECT_EQ(
        decoded->encode(),
        R"({"schema":1,"variant":"v","encoder":{"path":"e","compute":"cpu","sha256":"AB"},"decoder":{"path":"e","compute":"cpu","sha256":"AB"}})");
    EXPECT_EQ(CoreAIAssetManifest::decode(decoded->encode()), decoded);
    // A negative size is carried through unchanged, neither clamped nor dropped.
    EXPECT_EQ(CoreAIAssetManifest::decode(with(R"("path": "e", "compute": "cpu", "sha256": "a", "bytes": -7)"))
                  ->encoder.bytes,
              -7);
}

// Paths written with "./", a leading or a trailing slash name the same
// assets inside the folder: they locate, verify and stage as the plain ones.
TEST(CoreAIModelStaging, APathWrittenAnotherWayNamesTheSameAsset) {
    Fixture f;
    SourcePair pair(f.scratch.path() / "app" / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6");
    const auto plain = CoreAIModelStaging::locate(pair.folder);
    ASSERT_TRUE(plain.has_value());
    for (const auto& [encoder, decoder] :
         {std::pair{"./encoder.aimodel/", "/decoder.bin"}, std::pair{"encoder.aimodel/", "./decoder.bin"}}) {
        SCOPED_TRACE(encoder);
        // Only the spelling of the paths changes; the files are the same, so the digests taken by
        // SourcePair still hold.
        writeText(pair.folder / "manifest.json", manifestJson(encoder, pair.encoderSha, decoder, pair.decoderSha));
        // Comparing whole locations shows that the spelling leaves no trace in the result:
        // "./encoder.aimodel/" resolves to the very path that "encoder.aimodel" does.
        EXPECT_EQ(CoreAIModelStaging::locate(pair.folder), plain);
        EXPECT_TRUE(CoreAIModelStaging::verify(pair.folder).has_value());
        const auto state = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6",
                                                                 *platform::Bundle::open(f.scratch.path() / "app"));
        EXPECT_TRUE(state.isPresent) << state.detail;
        // Path comparison is purely lexical, so this would fail if the link's target kept a "./"
        // or a trailing slash from the manifest.
        EXPECT_EQ(fs::read_symlink(f.staging() / "encoder.aimodel"), fs::absolute(pair.folder / "encoder.aimodel"));
        EXPECT_EQ(fs::read_symlink(f.staging() / "decoder.bin"), fs::absolute(pair.folder / "decoder.bin"));
        // Both rounds share the source and the digests that a receipt records, so a leftover
        // staging could pass as current and the second spelling would go untested. Removing the
        // tree deletes the links, not what they point to.
        fs::remove_all(f.staging());
    }
    writeText(pair.folder / "manifest.json", manifestJson("encoder.aimodel", pair.encoderSha, "/gone.bin", "b"));
    // The leading slash doesn't mean the file system root: the file is looked for in the folder,
    // and the fault quotes the path as the manifest wrote it.
    EXPECT_EQ(CoreAIModelStaging::locate(pair.folder).error(), CoreAIEngineFault::assetMissing("/gone.bin"));
    // A trailing slash names a folder: the decoder file is not one.
    writeText(pair.folder / "manifest.json",
              manifestJson("encoder.aimodel", pair.encoderSha, "decoder.bin/", pair.decoderSha));
    EXPECT_EQ(CoreAIModelStaging::locate(pair.folder).error(), CoreAIEngineFault::assetMissing("decoder.bin/"));
    // verify fails with a general error, so the fault has to be taken out with as before it can be
    // compared; locate returns the fault directly.
    EXPECT_EQ(*CoreAIModelStaging::verify(pair.folder).error().as<CoreAIEngineFault>(),
              CoreAIEngineFault::assetMissing("decoder.bin/"));
}

TEST(CoreAIModelStaging, LocatesAPairAndNamesWhatIsMissing) {
    Fixture f;
    SourcePair pair(f.scratch.path() / "pair");
    auto located = CoreAIModelStaging::locate(pair.folder);
    ASSERT_TRUE(located.has_value());
    EXPECT_EQ(located->variant, "whisper-large-v3-turbo-q6");
    EXPECT_EQ(located->encoderCompute, CoreAIComputePreference::cpu);
    EXPECT_EQ(located->decoderCompute, CoreAIComputePreference::neuralEngine);
    // Located paths have their links resolved, hence the canonical path as the expected value; the
    // scratch folder may itself lie behind a link.
    EXPECT_EQ(located->decoder, fs::canonical(pair.folder / "decoder.bin"));

    // The compute value "GPU" gives the cpu preference instead of an error. The digests "a" and
    // "b" match nothing, yet locating succeeds, because it looks for the assets without hashing
    // them.
    writeText(pair.folder / "manifest.json", manifestJson("encoder.aimodel", "a", "decoder.bin", "b", "GPU"));
    EXPECT_EQ(CoreAIModelStaging::locate(pair.folder)->encoderCompute, CoreAIComputePreference::cpu);

    // The decoder goes first, while the encoder is still there, so it is the one named. Once both
    // are gone the encoder is reported, which shows that it is looked up first.
    fs::remove(pair.folder / "decoder.bin");
    EXPECT_EQ(CoreAIModelStaging::locate(pair.folder).error().message(), "decoder.bin is missing");
    fs::remove_all(pair.folder / "encoder.aimodel");
    EXPECT_EQ(CoreAIModelStaging::locate(pair.folder).error(), CoreAIEngineFault::assetMissing("encoder.aimodel"));
    // A dangling link is missing too.
    fs::create_symlink(f.scratch.path() / "gone", pair.folder / "encoder.aimodel");
    EXPECT_EQ(CoreAIModelStaging::locate(pair.folder).error(), CoreAIEngineFault::assetMissing("encoder.aimodel"));

    // This is valid JSON but lacks the variant and both assets. Only the start of the message is
    // compared, since the rest depends on the reason decoding gives.
    writeText(pair.folder / "manifest.json", R"({"schema": 1})");
    EXPECT_TRUE(
        CoreAIModelStaging::locate(pair.folder).error().message().starts_with("manifest.json could not be read: "));
    fs::remove(pair.folder / "manifest.json");
    // An absent manifest has its own message, distinct from one that exists but can't be decoded.
    EXPECT_EQ(CoreAIModelStaging::locate(pair.folder).error().message(), "No manifest.json in the folder");
    auto staged = CoreAIModelStaging::stagedLocation("never-staged");
    ASSERT_FALSE(staged.has_value());
    EXPECT_EQ(staged.error().as<CoreAIEngineFault>()->message(), "No manifest.json in the folder");
}

// The digest is the SHA-256 of a listing with two lines per file: its path relative to the
// package, then the hex digest of its contents, each ended by a newline. Sorting by path makes it
// independent of the order in which the files were created.
TEST(CoreAIModelStaging, APackageDigestCoversNamesAndContentsInPathOrder) {
    Fixture f;
    const fs::path package = f.scratch.path() / "p.aimodel";
    writeText(package / "b.bin", "two");
    writeText(package / "a" / "c.json", "three");
    writeText(package / "z.bin", "one");
    // The files were written as b.bin, a/c.json, z.bin but are expected as a/c.json, b.bin, z.bin,
    // so the order of creation or of the directory listing can't decide the result.
    const std::string expected =
        platform::sha256Hex("a/c.json\n" + platform::sha256Hex("three") + "\nb.bin\n" + platform::sha256Hex("two") +
                            "\nz.bin\n" + platform::sha256Hex("one") + "\n");
    EXPECT_EQ(*CoreAIModelStaging::digest(package), expected);
    // A link inside contributes nothing; a renamed file changes the digest.
    fs::create_symlink(package / "z.bin", package / "link.bin");
    EXPECT_EQ(*CoreAIModelStaging::digest(package), expected);
    // The name y.bin still sorts last and the contents are the same, so only the name in the
    // listing differs. That proves names are hashed and not just contents.
    fs::rename(package / "z.bin", package / "y.bin");
    EXPECT_NE(*CoreAIModelStaging::digest(package), expected);

    // Empty folders add no lines, so a package without files hashes as an empty listing and isn't
    // an error, unlike a path that doesn't exist.
    fs::create_directories(f.scratch.path() / "empty.aimodel" / "inner");
    EXPECT_EQ(*CoreAIModelStaging::digest(f.scratch.path() / "empty.aimodel"), platform::sha256Hex(""));
    // The fault carries only the last component of the path, not the whole scratch path.
    EXPECT_EQ(CoreAIModelStaging::digest(f.scratch.path() / "nothing").error().as<CoreAIEngineFault>(),
              CoreAIEngineFault::assetMissing("nothing"));
}

TEST(CoreAIModelStaging, VerifiesDigestsInEitherLetterCase) {
    Fixture f;
    SourcePair pair(f.scratch.path() / "pair", /*upperCaseDigests=*/true);
    EXPECT_TRUE(CoreAIModelStaging::verify(pair.folder).has_value());
    // The encoder still matches, so the fault has to come from the decoder.
    writeText(pair.folder / "decoder.bin", "other weights");
    auto mismatch = CoreAIModelStaging::verify(pair.folder);
    ASSERT_FALSE(mismatch.has_value());
    // The manifest holds the digest in upper case, but the fault reports it in lower case, like
    // the actual digest beside it.
    EXPECT_EQ(mismatch.error().as<CoreAIEngineFault>(),
              CoreAIEngineFault::digestMismatch("decoder.bin", pair.decoderSha, platform::sha256Hex("other weights")));
    // The readable description names the asset and leaves both digests out.
    EXPECT_EQ(mismatch.error().description(), "decoder.bin does not match its checksum");
}

TEST(CoreAIModelStaging, StagesAResourcePairOnceByLinkAndReceipt) {
    Fixture f;
    // Upper-case digests in the manifest let the receipt check below show that they are normalized
    // before being stored.
    SourcePair pair(f.scratch.path() / "app" / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6", true);
    const auto bundle = *platform::Bundle::open(f.scratch.path() / "app");
    const auto first = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6", bundle);
    EXPECT_EQ(first, (CoreAIPreviewState{f.staging().string(), true,
                                         "whisper-large-v3-turbo-q6, encoder and decoder present"}));
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{"staged the bundled Core AI pair, variant whisper-large-v3-turbo-q6"});
    EXPECT_TRUE(fs::is_symlink(f.staging() / "encoder.aimodel"));
    EXPECT_EQ(fs::read_symlink(f.staging() / "decoder.bin"), fs::absolute(pair.folder / "decoder.bin"));
    const auto receipt = CoreAIStagingReceipt::decode(readText(f.staging() / "staged.json"));
    ASSERT_TRUE(receipt.has_value());
    EXPECT_EQ(receipt->encoderSHA256, pair.encoderSha); // lower-cased
    // The receipt records the canonical source folder, whereas the links are compared with the
    // absolute path, in which links aren't resolved.
    EXPECT_EQ(receipt->source, fs::canonical(pair.folder).string());
    auto location = CoreAIModelStaging::stagedLocation("whisper-large-v3-turbo-q6");
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->encoder, fs::canonical(pair.folder / "encoder.aimodel")); // through the link

    // Unchanged: nothing is touched or logged.
    const auto written = fs::last_write_time(f.staging() / "staged.json");
    // The receipt and the links are still current, so the call returns the same state without
    // staging. A second log entry or a newer receipt would reveal needless work.
    EXPECT_EQ(CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6", bundle), first);
    EXPECT_EQ(f.messages().size(), 1u);
    EXPECT_EQ(fs::last_write_time(f.staging() / "staged.json"), written);

    // A receipt of another schema, or a deleted link, stages again.
    writeText(f.staging() / "staged.json",
              fmt::format(R"({{"schema":2,"variant":"v","source":"{}","encoderSHA256":"{}","decoderSHA256":"{}"}})",
                          receipt->source, receipt->encoderSHA256, receipt->decoderSHA256));
    // The source and both digests are copied from the valid receipt, so only the schema and
    // variant can make this one stale.
    EXPECT_TRUE(CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6", bundle).isPresent);
    EXPECT_EQ(f.messages().size(), 2u);
    fs::remove(f.staging() / "decoder.bin");
    // The staging just before wrote a valid receipt again, so only the missing link is at fault
    // here: being current requires the assets to be in place, not just a matching receipt.
    EXPECT_FALSE(
        CoreAIModelStaging::isStagingCurrent(*CoreAIModelStaging::readManifest(pair.folder), pair.folder, f.staging()));
    EXPECT_TRUE(CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6", bundle).isPresent);
    EXPECT_EQ(f.messages().size(), 3u);
    EXPECT_TRUE(fs::exists(pair.folder / "decoder.bin")); // the resource itself is never touched
}

TEST(CoreAIModelStaging, AMovedApplicationIsStagedAgainWithLinksToTheNewPlace) {
    Fixture f;
    SourcePair pair(f.scratch.path() / "app" / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6");
    ASSERT_TRUE(CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6",
                                                      *platform::Bundle::open(f.scratch.path() / "app"))
                    .isPresent);
    // From here pair.folder names a path that no longer exists, so the new location has to be
    // built from "moved". The contents and digests are unchanged; only the source folder differs.
    fs::rename(f.scratch.path() / "app", f.scratch.path() / "moved");
    // The old links dangle now.
    EXPECT_FALSE(CoreAIModelStaging::previewState(f.staging()).isPresent);
    const auto state = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6",
                                                             *platform::Bundle::open(f.scratch.path() / "moved"));
    EXPECT_TRUE(state.isPresent);
    EXPECT_TRUE(
        fs::read_symlink(f.staging() / "decoder.bin").string().starts_with((f.scratch.path() / "moved").string()));
}

TEST(CoreAIModelStaging, AFailedStagingLeavesNoReceipt) {
    Fixture f;
    SourcePair pair(f.scratch.path() / "app" / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6");
    // The manifest was written with the digest of the earlier contents, so this change makes
    // verification fail.
    writeText(pair.folder / "decoder.bin", "tampered");
    const auto state = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6",
                                                             *platform::Bundle::open(f.scratch.path() / "app"));
    EXPECT_EQ(state, (CoreAIPreviewState{f.staging().string(), false, "decoder.bin does not match its checksum"}));
    EXPECT_EQ(f.messages(), std::vector<std::string>{"staging failed: decoder.bin does not match its checksum"});
    // The manifest and links are put in place before the digests are checked, so they remain after
    // a failure. The receipt is written only after the check succeeds, which is why its absence
    // marks an unfinished staging.
    EXPECT_TRUE(fs::exists(f.staging() / "manifest.json"));
    EXPECT_TRUE(fs::is_symlink(f.staging() / "decoder.bin"));
    EXPECT_FALSE(fs::exists(f.staging() / "staged.json"));
}

TEST(CoreAIModelStaging, AnApplicationFolderWhoseNameIsNotUtf8FailsTheStagingWithoutAReceipt) {
    Fixture f;
    // A Latin-1 folder name: the receipt's source path cannot be written as JSON text.
    const fs::path app = f.scratch.path() / "caf\xE9";
    // This needs a file system that accepts arbitrary bytes in names. The assets themselves are
    // intact, so the staging gets as far as encoding the receipt.
    SourcePair pair(app / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6");
    const auto state = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6", *platform::Bundle::open(app));
    // The state gets a general text, while the specific reason goes to the log.
    EXPECT_EQ(state, (CoreAIPreviewState{f.staging().string(), false, "The staging failed"}));
    EXPECT_EQ(f.messages(),
              std::vector<std::string>{"staging failed: staged.json could not be encoded: a text in it is not UTF-8"});
    EXPECT_FALSE(fs::exists(f.staging() / "staged.json"));
}

TEST(CoreAIModelStaging, AManifestCannotReachOutsideTheStagingFolder) {
    Fixture f;
    // A source whose manifest names an asset outside its folder: staging
    // would clear and link that name, so the manifest itself is refused.
    const fs::path source = f.scratch.path() / "app" / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6";
    writeText(f.scratch.path() / "victim.txt", "keep me");
    writeText(source / "manifest.json", manifestJson("../../../../victim.txt", "a", "/etc/hostname", "b"));
    const auto state = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6",
                                                             *platform::Bundle::open(f.scratch.path() / "app"));
    EXPECT_FALSE(state.isPresent);
    // The refusal comes from decoding the manifest, before any asset path is acted on, so nothing
    // has been cleared or linked by then.
    EXPECT_TRUE(state.detail.starts_with("manifest.json could not be read: ")) << state.detail;
    EXPECT_EQ(readText(f.scratch.path() / "victim.txt"), "keep me");
    // locate reads the manifest under the same rules, so the refusal doesn't depend on going
    // through staging.
    EXPECT_FALSE(CoreAIModelStaging::locate(source).has_value());
}

TEST(CoreAIModelStaging, APathThatReadsAsTheParentFolderRemovesNoSiblingPair) {
    Fixture f;
    // A sibling pair already staged beside the one about to be.
    const fs::path sibling = *CoreAIModelStaging::stagingFolder("other-variant");
    // The sibling's contents don't have to be a usable manifest; the file only has to survive
    // every row unchanged.
    writeText(sibling / "manifest.json", "{}");
    const fs::path source = f.scratch.path() / "app" / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6";
    writeText(source / "decoder.bin", "decoder weights");
    // The first two are refused as the manifest is read; the others name the
    // staging folder itself or its manifest, which staging never clears or links over.
    const std::pair<const char*, bool> rows[] = {{R"(..\u0000)", true}, {"staged.json", true},
                                                 {".", false},          {"./", false},
                                                 {"", false},           {"manifest.json", false}};
    for (const auto& [path, refusedAsRead] : rows) {
        SCOPED_TRACE(path);
        // The first row is a raw string, so the manifest receives the escape as text and decoding
        // turns it into a NUL. System calls end a path at NUL, so such a name would act as "..",
        // the parent folder that holds the sibling pair.
        writeText(source / "manifest.json", manifestJson(path, "a", "decoder.bin", "b"));
        const auto state = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6",
                                                                 *platform::Bundle::open(f.scratch.path() / "app"));
        EXPECT_FALSE(state.isPresent);
        // Comparing with the flag pins down where each path is stopped: the rows marked true while
        // the manifest is read, the others at a later step with a different message.
        EXPECT_EQ(state.detail.starts_with("manifest.json could not be read: "), refusedAsRead) << state.detail;
        EXPECT_EQ(readText(sibling / "manifest.json"), "{}");
        EXPECT_EQ(readText(source / "decoder.bin"), "decoder weights");
    }
}

TEST(CoreAIModelStaging, NothingOutsideTheStagingFolderIsRemovedThroughALinkedFolder) {
    Fixture f;
    SourcePair pair(f.scratch.path() / "app" / "share" / "quillotte" / "CoreAI" / "whisper-large-v3-turbo-q6");
    writeText(pair.folder / "manifest.json",
              manifestJson("models/encoder.aimodel", pair.encoderSha, "decoder.bin", pair.decoderSha));
    // "models" inside the staging folder is a link to a folder elsewhere.
    writeText(f.scratch.path() / "elsewhere" / "encoder.aimodel", "keep me");
    fs::create_directories(f.staging());
    // By its text "models/encoder.aimodel" lies inside the staging folder, but through this link
    // it leads to the file elsewhere. Comparing path text alone would miss that, so links have to
    // be resolved before anything is removed.
    fs::create_directory_symlink(f.scratch.path() / "elsewhere", f.staging() / "models");
    const auto state = CoreAIModelStaging::stageResourcePair("whisper-large-v3-turbo-q6",
                                                             *platform::Bundle::open(f.scratch.path() / "app"));
    EXPECT_FALSE(state.isPresent);
    EXPECT_EQ(readText(f.scratch.path() / "elsewhere" / "encoder.aimodel"), "keep me");
    // ASSERT stops the test here, because calling back on an empty vector is undefined.
    ASSERT_FALSE(f.messages().empty());
    EXPECT_NE(f.messages().back().find("is not inside the staging folder"), std::string::npos) << f.messages().back();
}

TEST(CoreAIModelStaging, StagesAnExportByCopying) {
    Fixture f;
    const fs::path exported = f.scratch.path() / "export";
    writeText(exported / "encoder.aimodel" / "model.bin", "e");
    writeText(exported / "decoder.aimodel" / "model.bin", "d");
    // Both exported assets are package folders, so each needs the package digest, unlike the
    // single decoder file of SourcePair.
    const auto digestOf = [&](const char* name) { return *CoreAIModelStaging::digest(exported / name); };
    writeText(exported / "manifest.json", manifestJson("encoder.aimodel", digestOf("encoder.aimodel"),
                                                       "decoder.aimodel", digestOf("decoder.aimodel")));
    const auto state = CoreAIModelStaging::stageExport(exported, "whisper-large-v3-turbo-q6");
    EXPECT_TRUE(state.isPresent) << state.detail;
    // Real copies keep the staged pair independent of the export folder. This route also writes no
    // receipt and logs nothing when it succeeds.
    EXPECT_FALSE(fs::is_symlink(f.staging() / "encoder.aimodel"));
    EXPECT_FALSE(fs::exists(f.staging() / "staged.json"));
    EXPECT_TRUE(f.messages().empty());

    writeText(exported / "manifest.json", manifestJson("enc.aimodel", "a", "decoder.aimodel", "b"));
    // The pair staged a moment ago doesn't cover for the export: an asset that its manifest names
    // but the folder lacks is reported as missing.
    EXPECT_EQ(CoreAIModelStaging::stageExport(exported, "whisper-large-v3-turbo-q6").detail, "enc.aimodel is missing");
    fs::remove_all(exported / "decoder.aimodel");
    // The export now lacks both enc.aimodel and decoder.aimodel, and the decoder is the one named,
    // whereas locate reports the encoder first.
    EXPECT_EQ(CoreAIModelStaging::stageExport(exported, "whisper-large-v3-turbo-q6"),
              (CoreAIPreviewState{f.staging().string(), false, "decoder.aimodel is missing"}));
}

TEST(CoreAIModelStaging, StagesAnExportOverTheDanglingLinksOfAnEarlierResourceStaging) {
    Fixture f;
    const fs::path exported = f.scratch.path() / "export";
    writeText(exported / "encoder.aimodel" / "model.bin", "e");
    writeText(exported / "decoder.aimodel" / "model.bin", "d");
    const auto digestOf = [&](const char* name) { return *CoreAIModelStaging::digest(exported / name); };
    writeText(exported / "manifest.json", manifestJson("encoder.aimodel", digestOf("encoder.aimodel"),
                                                       "decoder.aimodel", digestOf("decoder.aimodel")));
    // The links a resource staging made into an application that has since gone.
    fs::create_directories(f.staging());
    // fs::exists follows links and returns false for a dangling one, so a check with it would take
    // these names for free. The links themselves have to be removed before the copies can take
    // their place.
    fs::create_symlink(f.scratch.path() / "gone" / "encoder.aimodel", f.staging() / "encoder.aimodel");
    fs::create_symlink(f.scratch.path() / "gone" / "decoder.aimodel", f.staging() / "decoder.aimodel");

    const auto state = CoreAIModelStaging::stageExport(exported, "whisper-large-v3-turbo-q6");
    EXPECT_TRUE(state.isPresent) << state.detail;
    EXPECT_FALSE(fs::is_symlink(f.staging() / "decoder.aimodel"));
    // Reading through the staged path shows that the exported contents arrived, not just that the
    // link went away.
    EXPECT_EQ(readText(f.staging() / "decoder.aimodel" / "model.bin"), "d");
}

TEST(CoreAIModelStaging, PreviewsAFolder) {
    Fixture f;
    // The string_view selects the preview by variant name; further down, a path selects the
    // preview of a given folder.
    EXPECT_EQ(CoreAIModelStaging::previewState(std::string_view("whisper-large-v3-turbo-q6")).detail,
              "No manifest.json in the folder");
    SourcePair pair(f.scratch.path() / "pair");
    fs::remove(pair.folder / "decoder.bin");
    // Any folder can be previewed, not only a staged one, and the state carries that folder's own
    // path.
    EXPECT_EQ(CoreAIModelStaging::previewState(pair.folder),
              (CoreAIPreviewState{pair.folder.string(), false, "decoder.bin is missing"}));
    // A variant the application does not carry shows what is staged, here nothing.
    EXPECT_EQ(CoreAIModelStaging::stageResourcePair("other", *platform::Bundle::open(f.scratch.path())).detail,
              "No manifest.json in the folder");
}
