#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kinds/KindMarkKind.h"

#include <QIcon>

class QWidget;

namespace quillotte {

// A kind's mark as the icon of a menu row, in the brand tint of the menu's
// own scheme: the dark tint in a dark menu, the light one in a light menu.
// A null icon when the mark could not be drawn. Main thread.
QIcon kindMarkMenuIcon(const KindMarkKind& kind, const QWidget& menu);

// The scheme a menu is drawn in, read from its palette.
ColorScheme menuColorScheme(const QWidget& menu);

} // namespace quillotte
