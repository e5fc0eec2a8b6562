#pragma once

#include <string>
#include <string_view>

namespace quillotte {

// The mark a custom kind is drawn with, shared by the stored kind and its record.
namespace CustomKindMark {

// The first character of the initial letter trimmed of spaces and tabs,
// upper-cased (which may make it longer: ß gives SS); else the same of the
// name; else a middle dot.
std::string initialLetterForKind(std::string_view initialLetter, std::string_view name);
// The borrowed kind's raw value as stored, "/", then the letter. Two kinds
// have the same mark exactly when their keys are equal.
std::string key(std::string_view markCategoryRawValue, std::string_view letter);

} // namespace CustomKindMark

} // namespace quillotte
