#include "DictationUI/EditByVoice/EditByVoicePanelContent.h"

namespace quillotte {

std::string_view EditByVoicePanelContent::symbolName() const {
    switch (phase) {
    case Phase::idle:
    case Phase::noSelection: return "text.cursor";
    case Phase::listening: return "quote.opening";
    case Phase::rewriting: return "sparkles";
    case Phase::replaced:
    case Phase::done: return "checkmark";
    case Phase::failed: return "exclamationmark.triangle";
    }
    return "text.cursor";
}

} // namespace quillotte
