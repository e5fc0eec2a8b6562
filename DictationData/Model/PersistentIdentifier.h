#pragma once

#include "DictationCore/Support/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

namespace quillotte {

// The store's own identity of a row: the store file, the model class and the
// row's key. An object that has not been saved yet carries a temporary
// identifier of its own, unequal to every other; saving makes it permanent.
struct PersistentIdentifier {
    Uuid storeIdentifier;
    std::string_view entityName;
    std::int64_t primaryKey = 0;
    std::uint64_t temporaryNumber = 0; // non-zero for a temporary identifier

    bool isTemporary() const { return temporaryNumber != 0; }

    friend bool operator==(const PersistentIdentifier&, const PersistentIdentifier&) = default;
    friend std::ostream& operator<<(std::ostream& os, const PersistentIdentifier& id) {
        if (id.isTemporary()) return os << "temporary " << id.temporaryNumber;
        return os << id.storeIdentifier.string() << "/" << id.entityName << "/" << id.primaryKey;
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::PersistentIdentifier> {
    std::size_t operator()(const quillotte::PersistentIdentifier& id) const noexcept {
        std::size_t h = std::hash<quillotte::Uuid>{}(id.storeIdentifier);
        h = h * 31 + std::hash<std::string_view>{}(id.entityName);
        h = h * 31 + std::hash<std::int64_t>{}(id.primaryKey);
        return h * 31 + std::hash<std::uint64_t>{}(id.temporaryNumber);
    }
};
