#pragma once

class QBoxLayout;
class QWidget;

namespace quillotte {

// Puts `replacement` where `old` stands in `layout`, or at `index` when there
// was no old one, and takes `old` off the screen at once before deleting it
// later: until the event loop comes round it would still show at its place.
// Either may be null.
void swapInLayout(QBoxLayout& layout, QWidget* old, QWidget* replacement, int index = -1);

} // namespace quillotte
