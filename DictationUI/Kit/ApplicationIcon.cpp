/*
 * Asks the icon theme on each call, with the built-in resource as fallback.
 */
#include "DictationUI/Kit/ApplicationIcon.h"

namespace quillotte::ApplicationIcon {

QIcon icon() {
    return QIcon::fromTheme(QString::fromLatin1(themeName), QIcon(QStringLiteral(":/app/com.zop.quillotte.svg")));
}

} // namespace quillotte::ApplicationIcon
