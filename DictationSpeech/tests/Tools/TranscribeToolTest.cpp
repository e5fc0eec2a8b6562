/*
 * Runs the transcribe tool as a child process on a real recording with a custom word list, then
 * checks what remains in the temporary folder. The child's TMPDIR points at a fresh folder that
 * already holds the word list, so whatever it leaves behind there shows up in the listing. The
 * listing comes after the wait, because a running child could still be adding or removing entries.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace quillotte {
namespace {

namespace fs = std::filesystem;

// The custom model the tool builds for --custom-words lives in a folder of
// its own, which goes with the run.
TEST(TranscribeTool, CustomWordsLeaveNothingBehind) {
    const fs::path wav = "/usr/share/pocketsphinx/test/data/cards/001.wav";
    if (!fs::exists(wav)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    std::string pattern = (fs::path(::testing::TempDir()) / "quillotte-tool-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path temporary = pattern;
    const fs::path words = temporary / "words.txt";
    std::ofstream(words) << "kombucha\n";

    std::vector<std::string> environment{"TMPDIR=" + temporary.string(), "QUILLOTTE_LOG_STDERR=1"};
    // The inherited TMPDIR is left out so that the child finds one value for it, not two competing
    // entries.
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("TMPDIR=")) environment.emplace_back(*e);
    // These are bare pointers into the strings of environment, so they are taken only once that
    // vector has stopped growing; a later reallocation could leave them dangling.
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string tool = QUILLOTTE_TRANSCRIBE_TOOL, file = wav.string(), engine = "apple.dictation-transcriber",
                list = words.string();
    std::string engineFlag = "--engine", wordsFlag = "--custom-words";
    char* argv[] = {tool.data(), file.data(), engineFlag.data(), engine.data(), wordsFlag.data(), list.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WIFEXITED is asked first because WEXITSTATUS has no meaning for a child ended by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temporary)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"words.txt"});
    fs::remove_all(temporary);
}

} // namespace
} // namespace quillotte
