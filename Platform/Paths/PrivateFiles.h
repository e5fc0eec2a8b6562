#pragma once

#include <cstdint>
#include <filesystem>

namespace quillotte::platform {

// What the application writes under its folders (the store and its WAL,
// the voice takes, models, caches, settings) is the user's alone: folders
// 0700, files 0600. The process narrows its umask once, first thing, so
// every file anything in it makes comes out private; files and folders an
// earlier version left open are narrowed at start. Documents the user saves
// elsewhere keep the user's own mode (ExportedFileMode), and programs we
// start get the user's umask back (WithUserUmask).
namespace PrivateFiles {

// Sets the umask to 077 and records the mode the user's umask gives new
// files for exports. Call once, before any thread is started.
void narrowUmask();

// Takes group and other rights off `root` and everything below it
// (symbolic links are neither followed nor changed). A missing root is
// fine. Answers how many entries were narrowed.
std::int64_t narrow(const std::filesystem::path& root);

// The user's own umask for as long as it lives, for starting another
// program (which would otherwise inherit ours). Keep it short: the umask is
// the process's, and a file another thread makes meanwhile gets the user's
// mode (in folders that are private anyway).
class WithUserUmask {
public:
    WithUserUmask();
    ~WithUserUmask();
    WithUserUmask(const WithUserUmask&) = delete;
    WithUserUmask& operator=(const WithUserUmask&) = delete;

private:
    unsigned previous_;
};

} // namespace PrivateFiles
} // namespace quillotte::platform
