#pragma once

// Private to the calendar layer's sources: the ICU zone behind a TimeZone.

#include "DictationCore/Calendar/TimeZone.h"

#include <unicode/timezone.h>

#include <memory>
#include <string>

namespace quillotte {

struct TimeZone::Impl {
    std::unique_ptr<const icu::TimeZone> zone;
    std::string identifier;
};

} // namespace quillotte
