#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Unicode normalization and canonical equivalence. Text equality throughout
// the system is canonical equivalence: value types compare text fields with
// `canonicallyEqual`, hash them with `canonicalHash`, and order text keys with
// `CanonicalLess`. Ill-formed UTF-8 is first repaired as Utf8.h says.
namespace quillotte {

std::string nfc(std::string_view text);
std::string nfd(std::string_view text);
bool isNfc(std::string_view text);

bool canonicallyEqual(std::string_view a, std::string_view b);

// Hash of the NFC form: canonically equal texts hash equal.
std::size_t canonicalHash(std::string_view text);

// Unicode scalar order of the NFC forms (which is the byte order of their
// UTF-8). Transparent, so ordered containers can be searched with views.
struct CanonicalLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// For unordered containers keyed by text under canonical equivalence.
struct CanonicalHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return canonicalHash(text); }
};
struct CanonicalEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return canonicallyEqual(a, b); }
};

} // namespace quillotte
