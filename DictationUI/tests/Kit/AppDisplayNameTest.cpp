// Application names from identifiers: the catalogue, the installed desktop
// entry, and the name made from the identifier.
#include "DictationUI/Kit/AppDisplayName.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quillotte::testing {
namespace {

TEST(AppDisplayName, FallbackNamesComeFromTheLastPiece) {
    struct Row {
        const char* identifier;
        const char* name;
    };
    // The name is the last piece that is not empty, so "a.b." gives "B". Only its first letter is
    // raised: mailClient keeps its inner capital. The last row needs an uppercase that knows
    // Unicode, since one working byte by byte would leave the é small.
    const Row rows[] = {{"a.b.notes", "Notes"},     {"a.b.mailClient", "MailClient"}, {"a.b.pdf-tool", "Pdf-tool"},
                        {"single", "Single"},       {"a.b.", "B"},                    {"org.x.\u00e9diteur", "\u00c9diteur"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(AppDisplayName::fallback(row.identifier), row.name);
    }
    EXPECT_EQ(AppDisplayName::cleaned("  Notes.app\t"), "Notes");
    // The suffix is matched by case, so only a lowercase .app is dropped.
    EXPECT_EQ(AppDisplayName::cleaned("Notes.APP"), "Notes.APP");
    EXPECT_EQ(AppDisplayName::cleaned("   "), "");
    // Spaces of any width go, line breaks stay.
    EXPECT_EQ(AppDisplayName::cleaned("\u00A0\u3000Notes\u2009"), "Notes");
    EXPECT_EQ(AppDisplayName::cleaned("\u2003"), "");
    EXPECT_EQ(AppDisplayName::cleaned("\nNotes\n"), "\nNotes\n");
}

TEST(AppDisplayName, TheInstalledEntryNamesTheAppOnceAndTheCatalogueComesFirst) {
    ensureApplication();
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath("applications"));
    // The temporary stream closes at the end of the statement, so the entry is complete on disk
    // before it is looked up. Its .app ending shows that a name read from an entry is cleaned too.
    std::ofstream(data.filePath("applications/org.example.Scribbler.desktop").toStdString())
        << "[Desktop Entry]\nType=Application\nName=Scribbler Pro.app\nName[de]=Kritzler\n";
    // Cleaning leaves nothing of this name, so the lookup falls back to the identifier's last
    // piece.
    std::ofstream(data.filePath("applications/org.example.Blank.desktop").toStdString())
        << "[Desktop Entry]\nName=   \n";
    const char* before = std::getenv("XDG_DATA_HOME");
    // A copy, because setenv may invalidate the pointer from getenv. Afterwards before only tells
    // an unset variable from an empty one.
    const std::string saved = before ? before : "";
    setenv("XDG_DATA_HOME", data.path().toUtf8().constData(), 1);
    EXPECT_EQ(AppDisplayName::of("org.example.Scribbler"), "Scribbler Pro");
    EXPECT_EQ(AppDisplayName::of("org.example.Blank"), "Blank");
    EXPECT_EQ(AppDisplayName::of(""), "No app recorded");
    // Looked up once: a later change of the entry is not seen.
    std::ofstream(data.filePath("applications/org.example.Scribbler.desktop").toStdString())
        << "[Desktop Entry]\nName=Renamed\n";
    EXPECT_EQ(AppDisplayName::of("org.example.Scribbler"), "Scribbler Pro");
    EXPECT_EQ(AppDisplayName::of("com.apple.Terminal"), "Terminal");
    if (before) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace quillotte::testing
