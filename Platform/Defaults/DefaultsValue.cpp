/*
 * Turns the variant's alternative index into the tag used on disk, so the cases must follow the
 * order of types in DefaultsValue.
 */
#include "Platform/Defaults/DefaultsValue.h"

#include "DictationCore/Text/Utf8.h"

namespace quillotte::platform {

std::string_view defaultsValueKindName(const DefaultsValue& value) {
    switch (value.index()) {
    case 0: return "bool";
    case 1: return "int";
    case 2: return "double";
    default: return "string";
    }
}

bool isValidDefaultsText(std::string_view text) { return isValidUtf8(text); }

} // namespace quillotte::platform
