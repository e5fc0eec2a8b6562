/*
 * Declares the snippet model as a set of typed field descriptors over one stored row. The
 * descriptors are shared by all snippets and hold no values; each gives a type and a position that
 * get and set use to reach the data.
 */
#pragma once

#include "DictationData/Model/EntitySchema.h"
#include "DictationData/Model/Field.h"
#include "DictationData/Model/PersistentModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// A spoken trigger and the text typed in its place. In the synced configuration.
class Snippet final : public Model<Snippet> {
public:
    // Each number is the field's place in the list in entity(), counting from 0, so the two must
    // change together.
    static constexpr Field<Snippet, Uuid> identifier{0};
    static constexpr Field<Snippet, std::string> trigger{1};
    static constexpr Field<Snippet, std::string> expansion{2};
    static constexpr Field<Snippet, bool> isEnabled{3};
    static constexpr Field<Snippet, std::int64_t> usageCount{4};
    static constexpr Field<Snippet, Date> createdAt{5};
    static constexpr Field<Snippet, Date> modifiedAt{6};
    static constexpr Field<Snippet, std::int64_t> schemaVersion{7};

    static const EntitySchema& entity();
    static const SchemaMetadata& schemaMetadata() { return entity().metadata; }

    // createdAt and modifiedAt both take `createdAtValue`.
    Snippet(Uuid identifierValue, std::string triggerValue, std::string expansionValue, Date createdAtValue);
    // Used by the schema's factory to wrap a stored row; it sets no fields itself.
    explicit Snippet(FetchedRow row) : Model(row) {}
};

} // namespace quillotte
