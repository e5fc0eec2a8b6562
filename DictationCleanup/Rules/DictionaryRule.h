#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// One line of the speaker's dictionary. With a spoken side it replaces the
// spoken phrase by the written form; without one it is a plain term whose
// spelling is restored wherever the word occurs. Compared exactly.
struct DictionaryRule {
    std::optional<std::string> spoken;
    std::string written;

    friend bool operator==(const DictionaryRule&, const DictionaryRule&) = default;
};

} // namespace quillotte

template <>
struct std::hash<quillotte::DictionaryRule> {
    std::size_t operator()(const quillotte::DictionaryRule& rule) const noexcept;
};
