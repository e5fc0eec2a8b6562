#include "ZudavavozIze/Presentation/PresentationCommands.h"

namespace quillotte::PresentationCommands {

std::vector<Item> items(const Inputs& in) {
    // Control takes the Command key's part: a Linux keyboard has no Command key.
    return {
        {"Quillotte", "About Quillotte", Command::about, "", true},
        {"Quillotte", "Settings…", Command::settings, "Ctrl+,", true},
        {"File", "Open Quillotte", Command::openHome, "Ctrl+N", true},
        {"Window", "Show Quillotte Window", Command::showWindow, "Ctrl+0", true},
        {"Window", "History", Command::history, "Ctrl+Y", true},
        {"Dictation", "Paste last transcript", Command::pasteLastTranscript, "", in.hasLastTranscript},
        {"Dictation", in.isPaused ? "Resume dictation" : "Pause dictation", Command::togglePause, "", true},
    };
}

} // namespace quillotte::PresentationCommands
