#pragma once

class QWidget;

namespace quillotte {

// Makes a text a heading to assistive technologies (the heading role, read
// by its accessible name), so that a screen reader lists it among the
// page's headings and can jump to it. Safe to call after the widget has
// been named: an interface Qt already made for it is made anew. Main
// thread.
void markHeading(QWidget& widget);

} // namespace quillotte
