#pragma once

namespace quillotte {

// How a button of the set-up window is drawn.
enum class SetupButtonEmphasis { prominent, bordered, quiet };

} // namespace quillotte
