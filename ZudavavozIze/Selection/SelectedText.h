#pragma once

#include "DictationCore/Text/CanonicalEquality.h"
#include "ZudavavozIze/Selection/SelectionSource.h"

#include <optional>
#include <string>

namespace quillotte {

// A selection read from the frontmost application.
struct SelectedText {
    // Never empty.
    std::string text;
    std::optional<std::string> bundleIdentifier;
    SelectionSource source = SelectionSource::none;
    // Up to the first 400 characters of the field's whole value when the
    // selection came through accessibility; empty otherwise.
    std::string context;

    friend bool operator==(const SelectedText& a, const SelectedText& b) {
        return canonicallyEqual(a.text, b.text) && canonicallyEqualOptional(a.bundleIdentifier, b.bundleIdentifier) &&
               a.source == b.source && canonicallyEqual(a.context, b.context);
    }
};

} // namespace quillotte
