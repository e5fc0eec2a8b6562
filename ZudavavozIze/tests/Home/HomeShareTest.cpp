/*
 * Checks turning a dictated text into a mailto link and saving it to a file. The link test only
 * parses the URL it gets back. The two saving tests work on real files in a fresh temporary folder
 * each, which they remove at the end. One of them also changes the umask, which belongs to the
 * whole process, and puts the old one back last.
 */
#include "ZudavavozIze/Home/HomeShare.h"

#include "Platform/Paths/PrivateFiles.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

// Whatever the dictation says, the link carries it as the body and nothing
// else: no recipient, subject or copy can ride along.
TEST(HomeShare, TheMailLinkCarriesTheWholeTextAsItsBodyOnly) {
    // Each text holds characters that mean something in a URL: left unescaped, "&cc=" would start
    // a second query item, "#" a fragment, and the "%" in "100% and" a broken escape.
    const std::string texts[] = {
        "send the notes to jon",
        "a&cc=someone@example.org&subject=hi",
        "one + one = two # really?",
        "first line\nsecond line with 100% and é and 🎉",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const QUrl link = HomeShare::mailLink(text);
        ASSERT_TRUE(link.isValid());
        EXPECT_EQ(link.scheme(), "mailto");
        EXPECT_TRUE(link.path().isEmpty()) << "no recipient";
        EXPECT_FALSE(link.hasFragment());
        const QUrlQuery query(link);
        ASSERT_EQ(query.queryItems().size(), 1);
        EXPECT_EQ(query.queryItems().front().first, "body");
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded).toStdString(), text);
        EXPECT_FALSE(link.toEncoded().contains('+')) << "a plus would read as a space to some mail applications";
    }
}

TEST(HomeShare, SavingWritesTheTextWholeOrLeavesTheFileAlone) {
    // mkdtemp writes the folder's real name over the X's, so the pattern must be a mutable string
    // and is read only afterwards.
    std::string pattern = (fs::temp_directory_path() / "quillotte-share-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    const fs::path file = folder / "Dictation.txt";
    const auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    ASSERT_TRUE(HomeShare::saveText(QString::fromStdString(file.string()), "Go forward ten meters."));
    EXPECT_EQ(read(file), "Go forward ten meters.");
    ASSERT_TRUE(HomeShare::saveText(QString::fromStdString(file.string()), "Über 🎉"));
    EXPECT_EQ(read(file), "Über 🎉");

    const auto missing = HomeShare::saveText(QString::fromStdString((folder / "gone" / "x.txt").string()), "lost");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.error().empty());
    // Without the write right no entry can be created or renamed in the folder, yet Dictation.txt
    // itself could still be overwritten in place. The refusal expected here thus rules out a save
    // that writes straight into the old file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(folder.c_str(), W_OK) != 0) { // root writes anyway
        EXPECT_FALSE(HomeShare::saveText(QString::fromStdString(file.string()), "replaced"));
        EXPECT_EQ(read(file), "Über 🎉") << "the old file stays whole";
    }
    // remove_all cannot delete the folder's entries until the write right is back.
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
}

// The application's own files are private, but a text the user saves keeps
// the mode any new file of theirs gets; one saved over keeps its own.
TEST(HomeShare, ASavedTextKeepsTheUsersModeThoughTheApplicationsFilesArePrivate) {
    // A fixed starting mask makes the mode expected of a new file independent of the caller's:
    // 0666 without 022 is 0644.
    const mode_t before = ::umask(022);
    platform::PrivateFiles::narrowUmask();
    std::string pattern = (fs::temp_directory_path() / "quillotte-share-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    const auto modeOf = [](const fs::path& p) {
        struct stat info {};
        EXPECT_EQ(::stat(p.c_str(), &info), 0);
        return info.st_mode & 0777;
    };
    ASSERT_TRUE(HomeShare::saveText(QString::fromStdString((folder / "new.txt").string()), "Go forward."));
    EXPECT_EQ(modeOf(folder / "new.txt"), 0644u);
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // mode changes. 0640 differs from a new file's 0644, so a replaced mode would show.
    std::ofstream(folder / "mine.txt") << "x";
    ::chmod((folder / "mine.txt").c_str(), 0640);
    ASSERT_TRUE(HomeShare::saveText(QString::fromStdString((folder / "mine.txt").string()), "Go forward."));
    EXPECT_EQ(modeOf(folder / "mine.txt"), 0640u);
    fs::remove_all(folder);
    ::umask(before);
}

} // namespace
} // namespace quillotte
