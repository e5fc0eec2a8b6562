#pragma once

#include <string>
#include <vector>

namespace quillotte {

// The menus of the main window's menu bar: "Quillotte" (About, Settings…),
// "File" (Open Quillotte), "Window" (Show Quillotte Window, History) and
// "Dictation" (paste the last transcript again, pause or resume). Every
// item that opens a page goes through the presentation controller, so the
// same shortcut opens it in the panel or the window as the presentation
// says. A value recomputed at each opening; knows no toolkit.
namespace PresentationCommands {

enum class Command { about, openHome, settings, showWindow, history, pasteLastTranscript, togglePause };

struct Item {
    std::string menu;
    std::string title;
    Command command = Command::about;
    std::string shortcut; // a Qt key sequence, or empty
    bool isEnabled = true;
    friend bool operator==(const Item&, const Item&) = default;
};

struct Inputs {
    bool hasLastTranscript = false;
    bool isPaused = false;
};

std::vector<Item> items(const Inputs& inputs);

} // namespace PresentationCommands

} // namespace quillotte
