#pragma once

#include "DictationUI/Personalization/SnippetsPaneModel.h"

#include <string>

namespace quillotte {

// The model's draft with the identity the pane presents its sheet for: the
// draft's id in upper-case text, or "new" for a snippet not stored yet. It
// stays the same while the user types and changes only when another snippet
// is edited.
struct IdentifiedSnippetDraft {
    SnippetDraft draft;

    std::string id() const { return draft.id ? draft.id->string() : std::string("new"); }
};

} // namespace quillotte
