#pragma once

namespace quillotte {

namespace LiveTextVisibility {

// Preview text is shown only while the user's setting is on and nothing
// protects the typing: no secure input anywhere, no password field focused,
// and a target that does not block insertion (false outside a session).
constexpr bool showsText(bool settingIsOn, bool secureInputIsActive, bool focusedFieldIsSecure,
                         bool targetBlocksInsertion) {
    return settingIsOn && !secureInputIsActive && !focusedFieldIsSecure && !targetBlocksInsertion;
}

} // namespace LiveTextVisibility

} // namespace quillotte
