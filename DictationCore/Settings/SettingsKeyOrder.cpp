#include "DictationCore/Settings/SettingsKeyOrder.h"

#include <algorithm>

namespace quillotte {

void sortSettingsKeys(std::vector<std::string>& keys) {
    // Byte order of UTF-8 is the order of the Unicode scalars.
    std::sort(keys.begin(), keys.end());
}

} // namespace quillotte
