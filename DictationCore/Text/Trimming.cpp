/*
 * Strips scalars from both ends of a text by recording where each scalar starts, then moving two
 * indexes inwards until each meets a scalar to keep.
 */
#include "DictationCore/Text/Trimming.h"

#include "DictationCore/Text/CharacterProperties.h"

#include <vector>

namespace quillotte {

std::string trimmingScalars(std::string_view text, bool (*trimmed)(UnicodeScalar)) {
    // Offsets of the scalars, so the end can be walked backwards.
    std::vector<std::size_t> starts;
    starts.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        starts.push_back(i);
        i += decodeScalarAt(text, i).length;
    }
    // The extra entry lets starts[last] serve as the end of the kept range. For "  a " the starts
    // are 0 1 2 3 4, first stops at 2 and last at 3, leaving "a"; empty text has just this entry.
    starts.push_back(text.size());

    std::size_t first = 0;
    std::size_t last = starts.size() - 1;  // one past the last kept scalar
    while (first < last && trimmed(decodeScalarAt(text, starts[first]).scalar)) ++first;
    while (last > first && trimmed(decodeScalarAt(text, starts[last - 1]).scalar)) --last;
    return sanitizedUtf8(text.substr(starts[first], starts[last] - starts[first]));
}

std::string trimmingWhiteSpaceAndNewlines(std::string_view text) {
    return trimmingScalars(text, [](UnicodeScalar s) { return isWhiteSpace(s); });
}

std::string trimmingHorizontalWhiteSpace(std::string_view text) {
    return trimmingScalars(text, [](UnicodeScalar s) { return isHorizontalWhiteSpace(s); });
}

} // namespace quillotte
