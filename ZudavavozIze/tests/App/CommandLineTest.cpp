/*
 * Checks the command line in two ways: by calling CommandLine::parse and its text functions inside
 * the test process, and by spawning the built program and reading its exit status and both output
 * streams. The in-process tests send argument lists through the parse helper and compare the
 * action, the request or the error sentence. The spawned tests go through runProgram, which gives
 * each run a folder of its own and removes it before returning. Tests that need a recording write
 * one with silentRecording, pass its path as an argument and delete it themselves.
 */
#include "ZudavavozIze/App/CommandLine.h"
#include "ZudavavozIze/App/Shell/AcknowledgementsWindowController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

extern char** environ;

namespace quillotte {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Action = CommandLine::Action;

// The list holds the arguments without the program's name, so an empty list stands for a plain
// start. Only views are passed on; the literals behind them live for the whole program.
CommandLine parse(std::vector<std::string_view> arguments) { return CommandLine::parse(arguments); }

TEST(CommandLine, TakesValuesInEitherFormAndReadsEveryOption) {
    // The same request three times: values as separate words, values joined with an equals sign,
    // and both forms mixed in another order.
    for (const auto& arguments : std::vector<std::vector<std::string_view>>{
             {"--dictate-file", "a.wav", "--engine", "whisper", "--kind", "email", "--print"},
             {"--dictate-file=a.wav", "--engine=whisper", "--kind=email", "--print"},
             {"--print", "--kind=email", "--dictate-file", "a.wav", "--engine=whisper"}}) {
        const CommandLine line = parse(arguments);
        // The request is dereferenced below, so a wrong action has to end the test here; the
        // parser's error is printed with it.
        ASSERT_EQ(line.action, Action::dictateFile) << line.error;
        EXPECT_EQ(line.request->file, "a.wav");
        EXPECT_EQ(line.request->engine, "whisper");
        EXPECT_EQ(line.request->kind, AppCategory::email);
        EXPECT_TRUE(line.request->print);
    }
    EXPECT_EQ(parse({}).action, Action::runApplication);
    EXPECT_EQ(parse({"--help"}).action, Action::showHelp);
    EXPECT_EQ(parse({"-h"}).action, Action::showHelp);
    EXPECT_EQ(parse({"--version"}).action, Action::showVersion);
    EXPECT_EQ(parse({"--dictate-file", "a.wav", "--help"}).action, Action::showHelp) << "help wins over a request";
    EXPECT_FALSE(parse({}).showsSettings);
    // --settings is no action of its own: the application still runs, and only the flag tells this
    // start from one without arguments.
    const CommandLine settings = parse({"--settings"});
    EXPECT_EQ(settings.action, Action::runApplication);
    EXPECT_TRUE(settings.showsSettings);
}

TEST(CommandLine, RefusesWhatItCannotDoWithTheReason) {
    // The sentences are compared whole, so a change to the engines or kinds they list must be made
    // here too. An option is not accepted as another option's value, which is why --dictate-file
    // followed by --print lacks one, and nothing after the equals sign counts as no value.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases{
        {{"--dictate-file", "a.wav", "--dictate-file", "b.wav"},
         "--dictate-file is given more than once; give it once"},
        {{"--dictate-file=a.wav", "--dictate-file", "b.wav"}, "--dictate-file is given more than once; give it once"},
        {{"--dictate-file", "a.wav", "--print", "--print"}, "--print is given more than once; give it once"},
        {{"--dictate-file", "a.wav", "--engine", "bogus"},
         "unknown speech engine: bogus (known engines: pocketsphinx, pocketsphinx-dictionary, whisper)"},
        {{"--dictate-file", "a.wav", "--kind", "bogus"},
         "unknown writing kind: bogus (known kinds: aiPrompt, workChat, personalChat, email, prose, codeAndTerminal)"},
        {{"--dictate-file"}, "--dictate-file needs a value"},
        {{"--dictate-file", "--print"}, "--dictate-file needs a value"},
        {{"--dictate-file="}, "--dictate-file needs a value"},
        {{"--print=yes", "--dictate-file", "a.wav"}, "--print takes no value"},
        {{"--bogus"}, "unknown option: --bogus"},
        {{"a.wav"}, "unknown option: a.wav"},
        {{"--kind", "email"}, "--dictate-file FILE.wav is missing"},
        {{"--settings", "--dictate-file", "a.wav"}, "--settings opens the settings window; give it alone"},
        {{"--settings=yes"}, "--settings takes no value"},
    };
    for (const auto& [arguments, error] : cases) {
        const CommandLine line = parse(arguments);
        EXPECT_EQ(line.action, Action::fail) << error;
        EXPECT_EQ(line.error, error);
    }
}

TEST(CommandLine, TheHelpListsEveryEngineAndKind) {
    const std::string help = CommandLine::helpText();
    // The engines come from the parser's own list and the kinds from the cases of the enum, so one
    // that is added there but not to the help fails here.
    for (const std::string_view engine : CommandLine::speechEngines())
        EXPECT_THAT(help, HasSubstr(std::string(engine)));
    for (const AppCategory kind : allCases<AppCategory>()) EXPECT_THAT(help, HasSubstr(std::string(rawValue(kind))));
    EXPECT_THAT(help, HasSubstr("Pocketsphinx, general"));
    EXPECT_THAT(help, ::testing::Not(HasSubstr("apple."))) << "the engines by names a user types";
    // The version reads as the About pane has it; the About window names the
    // same version and build in its own line.
    EXPECT_EQ(CommandLine::versionText(), "quillotte " + AcknowledgementsWindowController::appVersionText() + "\n");
    const std::string shown = AcknowledgementsWindowController::appVersionText();
    // Splits a text of the form "version (build)". For "1.2 (34)", 8 characters long, open is 3:
    // substr(0, 3) gives "1.2" and substr(5, 8 - 3 - 3) gives "34". Searching from the end keeps
    // an earlier bracket inside the version part.
    const std::size_t open = shown.rfind(" (");
    ASSERT_NE(open, std::string::npos) << shown;
    // With both checks passed the text is at least open + 3 characters long, so the unsigned
    // subtraction below cannot wrap round.
    ASSERT_EQ(shown.back(), ')') << shown;
    EXPECT_EQ(
        AcknowledgementsWindowController::buildModel().versionLine,
        AcknowledgementsModel::makeVersionLine(shown.substr(0, open), shown.substr(open + 2, shown.size() - open - 3)));
}

// The engine is typed by a plain name or by the identifier the settings
// store; either way the run asks for the stored identifier.
TEST(CommandLine, TakesTheEnginesPlainNamesAndTheirStoredIdentifiers) {
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"pocketsphinx", "apple.speech-transcriber"},
        {"pocketsphinx-dictionary", "apple.dictation-transcriber"},
        {"whisper", "whisper"},
        {"apple.speech-transcriber", "apple.speech-transcriber"},
        {"apple.dictation-transcriber", "apple.dictation-transcriber"},
    };
    for (const auto& [typed, stored] : rows) {
        const CommandLine line = parse({"--dictate-file", "a.wav", "--engine", typed});
        ASSERT_EQ(line.action, Action::dictateFile) << typed << ": " << line.error;
        EXPECT_EQ(line.request->engine, std::string(stored)) << typed;
    }
    EXPECT_EQ(parse({"--dictate-file", "a.wav", "--engine", "Pocketsphinx"}).action, Action::fail) << "exactly";
    EXPECT_EQ(parse({"--dictate-file", "a.wav", "--engine", "coreai"}).action, Action::fail);
}

// Whisper is described by the model it has, not by a size it may not have.
TEST(CommandLine, TheHelpDescribesWhisperByItsModel) {
    // clang-format off
    const std::pair<std::optional<std::string>, std::string> rows[] = {
        {std::nullopt,           "whisper                      Whisper (no model on this computer yet; the set-up downloads one)\n"},
        {std::string("base.en"), "whisper                      Whisper, with the model base.en\n"},
        {std::string(),          "whisper                      Whisper, with the model in its folder\n"},
    };
    // clang-format on
    for (const auto& [model, line] : rows) {
        const std::string help = CommandLine::helpText(model);
        EXPECT_THAT(help, HasSubstr(line));
        EXPECT_THAT(help, ::testing::Not(HasSubstr("Large model")));
    }
}

// The program itself, as a user runs it.
struct ProgramRun {
    // Stays -1 when the program could not be started or was ended by a signal. Exit statuses run
    // from 0 to 255, so -1 cannot be mistaken for one.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that is missing or empty gives an empty string, so an empty stream alone does not prove
// that the program ran; the tests look at the status as well.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program to its end and returns what it left behind. The wait has no limit of its own,
// so the arguments must be ones with which the program ends by itself.
ProgramRun runProgram(const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment = {}) {
    // The process id keeps test processes apart that run side by side, and the random number keeps
    // the runs within one process apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("quillotte-cli-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    std::filesystem::create_directories(folder);
    const std::string out = (folder / "out").string(), err = (folder / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The streams go to files, not pipes: a long help text could fill a pipe and block the program
    // while the test is waiting for it to exit. The files are opened in the child, so the test's
    // own output stays where it was.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argumentTexts{QUILLOTTE_PROGRAM};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of argumentTexts, so that vector must be complete before the
    // first pointer is taken and must not change until the program is spawned. The null pointer
    // added afterwards marks the end of the list.
    for (std::string& a : argumentTexts) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The environment of the test with the run's own values, and nothing of
    // the desktop: these runs need none.
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Splits at the first equals sign, so "A=b=c" becomes the key A with the value "b=c". An
        // entry without an equals sign is dropped.
        if (const auto equals = entry.find('='); equals != std::string::npos)
            merged[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    merged.erase("DISPLAY");
    merged.erase("WAYLAND_DISPLAY");
    // The home lies in this run's own folder and nothing is put there beforehand, so no run starts
    // from what another one left.
    merged["QUILLOTTE_HOME"] = (folder / "home").string();
    merged["QUILLOTTE_LOG_STDERR"] = "0";
    // Erasing these two would not be enough, since the D-Bus and PulseAudio libraries look for a
    // default server when the variable is missing. A path without a socket makes the connection
    // fail instead.
    merged["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/bus";
    merged["PULSE_SERVER"] = "unix:/nonexistent/pulse";
    // Put in last, so a test's own values win over the inherited ones and over those set above.
    for (const auto& [key, value] : environment) merged[key] = value;
    std::vector<std::string> entries;
    for (const auto& [key, value] : merged) entries.push_back(key + "=" + value);
    std::vector<char*> envp;
    // As with argv, the pointers lead into entries, which has to stay unchanged until the spawn.
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ProgramRun run;
    // posix_spawn returns an error number, with 0 for success. After a failure there is no child
    // to wait for, and the status keeps its -1.
    if (posix_spawn(&pid, QUILLOTTE_PROGRAM, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The exit status can be read only from a program that exited by itself. On Linux an exit
        // with 2 arrives as the wait value 512, from which WEXITSTATUS takes the 2.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Both files must be read before the folder that holds them is removed.
    run.out = contents(out);
    run.err = contents(err);
    std::error_code ignored;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::filesystem::remove_all(folder, ignored);
    return run;
}

// Five seconds of silence, 16 kHz mono.
std::filesystem::path silentRecording() {
    // The name depends on the process id alone, so a second call in the same process writes the
    // same file again. The caller removes it. The stream closes as the function returns, so the
    // file is complete before a program is given its path.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quillotte-cli-silence-" + std::to_string(::getpid()) + ".wav");
    std::ofstream out(file, std::ios::binary);
    // WAV numbers are little-endian and these helpers write the machine's own byte order, so they
    // count on a little-endian machine.
    auto put32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Five seconds: longer than the speech model takes to load, even under
    // the sanitizers, so that the silence is heard rather than cut short.
    const std::uint32_t samples = 5 * 16000;
    out.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 80000 samples make 160000 bytes of
    // sound, the field holds 160036, and the whole file has 160044 bytes.
    put32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(16000);
    // Bytes per second follow from the other fields: 16000 samples of 2 bytes in 1 channel make
    // 32000. A change of rate, width or channels must be carried through here and in the block
    // size of 2 that follows.
    put32(32000);
    put16(2);
    put16(16);
    out.write("data", 4);
    put32(samples * 2);
    // In signed 16-bit sound the value zero is silence.
    const std::vector<char> zeros(samples * 2, 0);
    out.write(zeros.data(), std::streamsize(zeros.size()));
    return file;
}

TEST(QuillotteProgram, HelpAndVersionGoToStandardOutputAndSucceed) {
    for (const std::string option : {"--help", "-h"}) {
        const ProgramRun help = runProgram({option});
        EXPECT_EQ(help.status, 0) << option;
        // Comparing with the function's own text ties the program to what the in-process tests
        // have checked.
        EXPECT_EQ(help.out, CommandLine::helpText());
        EXPECT_THAT(help.out, HasSubstr("codeAndTerminal"));
        EXPECT_THAT(help.out, HasSubstr("pocketsphinx-dictionary"));
        EXPECT_EQ(help.err, "");
    }
    const ProgramRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, StartsWith("quillotte "));
    EXPECT_EQ(version.err, "");
}

TEST(QuillotteProgram, RefusesBadArgumentsOnStandardErrorWithStatusTwo) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--dictate-file", "a.wav", "--dictate-file", "b.wav"}, "--dictate-file is given more than once"},
        {{"--dictate-file", "a.wav", "--engine", "bogus"}, "known engines: pocketsphinx, pocketsphinx-dictionary"},
        {{"--dictate-file=a.wav", "--kind=bogus"}, "known kinds: aiPrompt"},
        {{"--bogus"}, "unknown option: --bogus"},
    };
    for (const auto& [arguments, message] : cases) {
        const ProgramRun run = runProgram(arguments);
        // Status 2 stands for arguments that were refused; the tests below expect 1 for a request
        // that was understood but could not be carried out.
        EXPECT_EQ(run.status, 2) << message;
        // Part of the sentence is enough here, since the in-process test compares these refusals
        // whole.
        EXPECT_THAT(run.err, HasSubstr(message));
        EXPECT_THAT(run.err, HasSubstr("usage: quillotte"));
        EXPECT_EQ(run.out, "");
    }
}

TEST(QuillotteProgram, AnEngineThatCannotRunEndsTheRunAtOnceWithItsReason) {
    const std::filesystem::path recording = silentRecording();
    // The offscreen platform lets Qt start without a display, which runProgram has taken out of
    // the environment.
    const ProgramRun run = runProgram({"--dictate-file=" + recording.string(), "--engine", "whisper", "--print"},
                                      {{"QT_QPA_PLATFORM", "offscreen"}});
    // These checks are EXPECTs, so a failure still reaches the line that removes the recording.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("the speech engine Large model (whisper) has no model on this computer"));
    // Shows that the run ended for the engine's reason and not because it had waited for its
    // limit.
    EXPECT_THAT(run.err, ::testing::Not(HasSubstr("time limit")));
    EXPECT_EQ(run.out, "");
    std::filesystem::remove(recording);
}

TEST(QuillotteProgram, SilenceIsSaidInASentence) {
    const std::filesystem::path recording = silentRecording();
    // No engine is named, so the run uses whichever one it falls back on.
    const ProgramRun run = runProgram({"--dictate-file", recording.string(), "--kind=prose", "--print"},
                                      {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("quillotte: Nothing was heard. Hold the trigger key, speak, then let go."));
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        // Only the program's own sentences must be free of the internal error name; other lines on
        // standard error may contain it.
        if (line.starts_with("quillotte: ")) {
            EXPECT_THAT(line, ::testing::Not(HasSubstr("speechEngineFailed")));
        }
    }
    std::filesystem::remove(recording);
}

} // namespace
} // namespace quillotte
