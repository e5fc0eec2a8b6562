/*
 * Keeps one maker per page, a later one replacing the earlier, and answers null where there is
 * none.
 */
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"

namespace quillotte {

void ShellPageRegistry::add(MainWindowItem item, Make make) { makers_[item] = std::move(make); }

QWidget* ShellPageRegistry::make(MainWindowItem item) const {
    const auto found = makers_.find(item);
    return found == makers_.end() || !found->second ? nullptr : found->second();
}

} // namespace quillotte
