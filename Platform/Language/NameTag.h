#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte::platform {

// The kinds of name a name tagger tells apart.
enum class NameTag { personalName, placeName, organizationName };

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::NameTag> {
    static constexpr std::array entries{
        EnumEntry{platform::NameTag::personalName, "personalName"},
        EnumEntry{platform::NameTag::placeName, "placeName"},
        EnumEntry{platform::NameTag::organizationName, "organizationName"},
    };
};
