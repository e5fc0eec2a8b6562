#pragma once

#include <QIcon>

namespace quillotte {

// Quillotte's own icon: the icon theme's, named as the desktop entry, where the
// application is installed, else the drawing compiled into the view
// library, so a build run from its folder shows it too. Main thread.
namespace ApplicationIcon {

inline constexpr const char* themeName = "com.zop.quillotte";
QIcon icon();

} // namespace ApplicationIcon
} // namespace quillotte
