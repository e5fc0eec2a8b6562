#pragma once

#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Text/Snippets/TriggerNamespace.h"

#include <tl/expected.hpp>

namespace quillotte {

class ModelContext;

// Dictionary terms and snippet triggers share one namespace: a new term or
// trigger is checked against every stored one of both.
class TriggerNamespaceEntries final {
public:
    TriggerNamespaceEntries() = delete;

    static tl::expected<TriggerNamespace::Existing, AnyError> clashingEntry(ModelContext& context);
};

} // namespace quillotte
