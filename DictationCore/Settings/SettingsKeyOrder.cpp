/*
 * Sorts settings names in place with CanonicalLess, whatever order they arrive in.
 */
#include "DictationCore/Settings/SettingsKeyOrder.h"

#include "DictationCore/Text/Normalization.h"

#include <algorithm>

namespace quillotte {

void sortSettingsKeys(std::vector<std::string>& keys) {
    std::sort(keys.begin(), keys.end(), CanonicalLess{});
}

} // namespace quillotte
