#pragma once

#include "DictationData/Records/SnippetRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Snippets/SnippetDefinition.h"

#include <tl/expected.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class ModelContext;
class Snippet;

// The snippets as the personalization store reads and writes them through
// its model context. Each write saves the context.
class SnippetRows final {
public:
    SnippetRows() = delete;

    // Oldest first.
    static tl::expected<std::vector<SnippetRecord>, AnyError> all(ModelContext& context);
    // The row with this identifier; none when no row has it.
    static tl::expected<std::shared_ptr<Snippet>, AnyError> fetchSnippet(ModelContext& context, const Uuid& identifier);
    // Errors: namespace with the problem.
    static tl::expected<Uuid, AnyError> save(ModelContext& context, const std::optional<Uuid>& identifier,
                                             const std::string& trigger, const std::string& expansion, bool isEnabled,
                                             Date date);
    // Errors: notFound.
    static tl::expected<void, AnyError> remove(ModelContext& context, const Uuid& identifier);
    static tl::expected<void, AnyError> recordUse(ModelContext& context, const std::vector<Uuid>& identifiers);
    // The enabled snippets.
    static tl::expected<std::vector<SnippetDefinition>, AnyError> definitions(ModelContext& context);
};

} // namespace quillotte
