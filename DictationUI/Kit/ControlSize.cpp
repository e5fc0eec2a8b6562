/*
 * Records the small size as a widget attribute, which isSmall() reads back, and sets the matching
 * font beside it.
 */
#include "DictationUI/Kit/ControlSize.h"

#include "DictationUI/Kit/Fonts.h"

#include <QWidget>

namespace quillotte::ControlSize {

void makeSmall(QWidget& control) {
    control.setAttribute(Qt::WA_MacSmallSize);
    control.setFont(Fonts::systemFont(smallFontSize));
}

bool isSmall(const QWidget& control) { return control.testAttribute(Qt::WA_MacSmallSize); }

} // namespace quillotte::ControlSize
