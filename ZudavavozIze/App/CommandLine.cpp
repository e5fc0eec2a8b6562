/*
 * Turns the process's arguments into one CommandLine value and builds the usage, help and version
 * texts. The parser walks the arguments once and stops at the first bad one with a fail result;
 * only after the walk does it weigh the options against one another. Nothing is printed or started
 * here: the result just says what to do. The engine names in the help and in the error for an
 * unknown engine come from the same table.
 */
#include "ZudavavozIze/App/CommandLine.h"

#include "DictationCore/Settings/EngineCommandNames.h"
#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationUI/About/AcknowledgementsModel.h"

#include <algorithm>
#include <set>

#ifndef QUILLOTTE_VERSION
// Used when the build defines no version, so that the file still compiles.
#define QUILLOTTE_VERSION "0"
#endif
#ifndef QUILLOTTE_BUILD_NUMBER
#define QUILLOTTE_BUILD_NUMBER "0"
#endif

namespace quillotte {

namespace {

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

std::vector<std::string> kindNames() {
    std::vector<std::string> names;
    for (const AppCategory kind : allCases<AppCategory>()) names.emplace_back(rawValue(kind));
    return names;
}

std::vector<std::string> engineNames() {
    std::vector<std::string> names;
    for (const std::string_view engine : CommandLine::speechEngines()) names.emplace_back(engine);
    return names;
}

// What the help says of an engine: the name people see, and for Whisper the
// model it has.
std::string engineDescription(std::string_view identifier, const std::optional<std::string>& whisperModel) {
    // An unset whisperModel and an empty one differ: unset means there is no model, empty means
    // there is one but its name is not given.
    if (identifier != whisperEngineIdentifier) return EngineDisplayNames::speechEngineName(identifier);
    if (!whisperModel) return "Whisper (no model on this computer yet; the set-up downloads one)";
    if (whisperModel->empty()) return "Whisper, with the model in its folder";
    return "Whisper, with the model " + *whisperModel;
}

CommandLine failed(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::fail;
    line.error = std::move(error);
    return line;
}

// Together with isFlag this is the whole list of options; a name in neither is refused as unknown.
// A new option needs its own branch in parse as well, since the last branch there takes what is
// left over: a value option would be read as --kind, a flag as --print.
bool takesValue(std::string_view option) {
    return option == "--dictate-file" || option == "--engine" || option == "--kind" || option == "--own-kind";
}

bool isFlag(std::string_view option) {
    return option == "--print" || option == "--help" || option == "-h" || option == "--version" ||
           option == "--settings";
}

} // namespace

const std::vector<std::string_view>& CommandLine::speechEngines() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string_view> engines = [] {
        std::vector<std::string_view> names;
        for (const EngineCommandNames::Row& row : EngineCommandNames::speechEngines()) names.push_back(row.name);
        return names;
    }();
    return engines;
}

CommandLine CommandLine::parse(const std::vector<std::string_view>& arguments) {
    DictateFileRequest request;
    std::set<std::string> seen;
    bool dictates = false, help = false, version = false, settings = false, anyDictationOption = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        std::optional<std::string> value;
        // Splits at the first "=", so "--own-kind=a=b" gives the value "a=b". A single dash is not
        // split: "-h=x" stays whole and is refused as unknown.
        if (const auto equals = option.find('='); option.starts_with("--") && equals != std::string_view::npos) {
            value = std::string(option.substr(equals + 1));
            option = option.substr(0, equals);
        }
        if (!takesValue(option) && !isFlag(option)) return failed("unknown option: " + std::string(arguments[i]));
        const std::string name = option == "-h" ? "--help" : std::string(option);
        // The short form was turned into --help above, so "-h --help" counts as a repeat.
        if (!seen.insert(name).second) return failed(name + " is given more than once; give it once");
        if (isFlag(option)) {
            // "--print=" is refused too, because an empty value after "=" is still a value.
            if (value) return failed(name + " takes no value");
            if (name == "--help")
                help = true;
            else if (name == "--version")
                version = true;
            else if (name == "--settings")
                settings = true;
            else
                request.print = anyDictationOption = true;
            continue;
        }
        if (!value) {
            // A next argument that begins with two dashes is taken as the next option, not as the
            // value. Such a value can still be given after "=", as in "--own-kind=--x".
            if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) return failed(name + " needs a value");
            // Moving the index on keeps the loop from reading the value as an option in its turn.
            value = std::string(arguments[++i]);
        }
        // Catches both "--kind=" and an empty next argument.
        if (value->empty()) return failed(name + " needs a value");
        anyDictationOption = true;
        if (name == "--dictate-file") {
            request.file = *value;
            dictates = true;
        } else if (name == "--engine") {
            // The plain names, and the identifiers the settings store.
            const std::optional<std::string_view> identifier = EngineCommandNames::speechEngineIdentifier(*value);
            if (!identifier)
                return failed("unknown speech engine: " + *value + " (known engines: " + joined(engineNames()) + ")");
            request.engine = std::string(*identifier);
        } else if (name == "--own-kind") {
            request.ownKind = *value;
        } else {
            // An unknown name leaves the kind unset, which the next line turns into an error
            // listing the known ones.
            request.kind = fromRawValue<AppCategory>(*value);
            if (!request.kind)
                return failed("unknown writing kind: " + *value + " (known kinds: " + joined(kindNames()) + ")");
        }
    }
    CommandLine line;
    // Help wins over version, and both win over the checks of combinations below, so "--help
    // --settings --print" shows the help. A bad argument has already returned from the loop:
    // "--help --bogus" fails.
    if (help) {
        line.action = Action::showHelp;
        return line;
    }
    if (version) {
        line.action = Action::showVersion;
        return line;
    }
    if (settings && anyDictationOption) return failed("--settings opens the settings window; give it alone");
    line.showsSettings = settings;
    // With no arguments, or with --settings alone, the action keeps its default value.
    if (!anyDictationOption) return line;
    // Reached when --print, --engine or a kind is given without a recording: each of them counts
    // as a dictation option but means nothing alone.
    if (!dictates) return failed("--dictate-file FILE.wav is missing");
    if (request.kind && request.ownKind) return failed("--kind and --own-kind choose the same thing; give one");
    line.action = Action::dictateFile;
    line.request = std::move(request);
    return line;
}

std::string CommandLine::usageText() {
    return "usage: quillotte [--help | --version | --settings]\n"
           "       quillotte --dictate-file FILE.wav [--engine ENGINE] [--kind KIND | --own-kind NAME] [--print]\n";
}

std::string CommandLine::helpText(const std::optional<std::string>& whisperModel) {
    std::string text = "Quillotte: push-to-talk dictation. Hold the trigger key, speak, let go,\n"
                       "and the text is typed into the focused field.\n\n" +
                       usageText() +
                       "\n"
                       "With no options Quillotte starts in the tray (a second start goes to the running one).\n\n"
                       "  --dictate-file FILE.wav  dictate a recording instead of the microphone, through\n"
                       "                           the same objects, into the focused field\n"
                       "  --engine ENGINE          the speech engine for this run (settings are not changed)\n"
                       "  --kind KIND              the writing kind of this dictation\n"
                       "  --own-kind NAME          a writing kind of your own, by its name, for this dictation\n"
                       "  --print                  print the text on standard output instead of typing it\n"
                       "  --settings               open the settings window (of the running copy, if any)\n"
                       "  -h, --help               this text\n"
                       "  --version                the version\n"
                       "Options take their value as the next argument or after \"=\" (--kind=email).\n\n"
                       "Engines:\n";
    // One row for each engine in the table, so an engine added there shows up here without a
    // change.
    for (const EngineCommandNames::Row& engine : EngineCommandNames::speechEngines()) {
        std::string line = "  " + std::string(engine.name);
        // Pads the name so that descriptions start at column 31, with at least two blanks between.
        // A name of 10 characters makes a line of 12, filled up to 31; one of 30 makes 32, which
        // grows to 34 and pushes its description to the right.
        line.resize(std::max<std::size_t>(line.size() + 2, 31), ' ');
        text += line + engineDescription(engine.identifier, whisperModel) + "\n";
    }
    text += "Kinds:\n  " + joined(kindNames()) + "\n";
    return text;
}

std::string CommandLine::versionText() {
    return "quillotte " + AcknowledgementsModel::appVersionText(QUILLOTTE_VERSION, QUILLOTTE_BUILD_NUMBER) + "\n";
}

} // namespace quillotte
