/*
 * Registers the program for login by writing a desktop file and unregisters it by deleting that
 * file. The file is the only state, so isRegistered() looks at the disk each time.
 * registerExecutable() builds the text through entryText() and execArgument() before it touches
 * the disk, so a path that cannot be expressed leaves an existing entry as it was.
 */
#include "Platform/Workspace/XdgAutostartLoginItem.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace quillotte::platform {

namespace fs = std::filesystem;

namespace {

fs::path userAutostartFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config && fs::path(config).is_absolute()) return fs::path(config) / "autostart";
    const char* home = std::getenv("HOME");
    // Without a usable HOME the folder becomes /.config/autostart.
    return fs::path(home && *home ? home : "/") / ".config" / "autostart";
}

// Characters that force quotes. The percent sign is absent because doubling it is enough.
constexpr std::string_view reserved = " \t\"'\\><~|&;$*?#()`";

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem() : XdgAutostartLoginItem(userAutostartFolder()) {}

XdgAutostartLoginItem::XdgAutostartLoginItem(fs::path autostartFolder) : entry_(std::move(autostartFolder) / entryName) {}

bool XdgAutostartLoginItem::isRegistered() {
    std::error_code error;
    // Only the file's presence counts: its Exec path and enabled flag are not read, and an error
    // reads as not registered.
    return fs::is_regular_file(entry_, error);
}

std::optional<std::string> XdgAutostartLoginItem::execArgument(std::string_view argument) {
    bool needsQuotes = argument.empty();
    std::string quoted;
    for (const char c : argument) {
        // Unsigned, because UTF-8 bytes above 0x7f would be negative in a signed char and be
        // refused as control characters. A real line break must be refused, as it would end the
        // Exec line.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return std::nullopt;
        if (reserved.find(c) != std::string_view::npos) needsQuotes = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    // The four characters escaped above are all reserved, so an unquoted result never holds a
    // backslash. /opt/50% leaves here as /opt/50%%, while /opt/a b$c is now /opt/a b\$c and ends
    // as "/opt/a b\\$c".
    if (!needsQuotes) return quoted;
    // A desktop file's string values escape backslashes once more.
    std::string value = "\"";
    for (const char c : quoted) {
        if (c == '\\') value += '\\';
        value += c;
    }
    return value + "\"";
}

std::optional<std::string> XdgAutostartLoginItem::entryText(const fs::path& executable) {
    const auto exec = execArgument(executable.string());
    if (!exec) return std::nullopt;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quillotte\n"
           "Comment=Push-to-talk dictation: hold the trigger key, speak, let go\n"
           "Exec=" + *exec + "\n"
           "Icon=com.zop.quillotte\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

tl::expected<void, std::string> XdgAutostartLoginItem::registerExecutable(const fs::path& executable) {
    const auto text = entryText(executable);
    if (!text) return tl::unexpected(std::string("the program's path cannot go into a desktop entry"));
    std::error_code error;
    fs::create_directories(entry_.parent_path(), error);
    if (error) return tl::unexpected("could not make " + entry_.parent_path().string() + ": " + error.message());
    // In the same folder as the entry, so the rename stays on one filesystem and replaces the old
    // file in one step. The process id keeps two processes from sharing a temporary file.
    const fs::path temporary = entry_.string() + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << *text;
        // Flushed so that a full disk shows in the stream's state before the rename.
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            return tl::unexpected("could not write " + temporary.string());
        }
    }
    fs::rename(temporary, entry_, error);
    if (error) {
        // A separate code, so that the cleanup does not overwrite the rename's error before it is
        // reported.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return tl::unexpected("could not write " + entry_.string() + ": " + error.message());
    }
    return {};
}

tl::expected<void, std::string> XdgAutostartLoginItem::unregister() {
    std::error_code error;
    // Removing a file that does not exist is no error, so unregistering twice succeeds.
    fs::remove(entry_, error);
    if (error) return tl::unexpected("could not remove " + entry_.string() + ": " + error.message());
    return {};
}

} // namespace quillotte::platform
