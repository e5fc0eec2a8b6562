/*
 * Looks a key code up in a small fixed set that is built on first use and not changed afterwards.
 */
#include "DictationCore/Session/HotkeyKeyCodes.h"

#include <unordered_set>

namespace quillotte::HotkeyKeyCodes {

namespace {
const std::unordered_set<std::uint16_t>& nonCancellingKeys() {
    static const std::unordered_set<std::uint16_t> keys{123, 124, 125, 126};
    return keys;
}
} // namespace

bool isNonCancelling(std::uint16_t keyCode) { return nonCancellingKeys().contains(keyCode); }

} // namespace quillotte::HotkeyKeyCodes
