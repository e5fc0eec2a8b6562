#pragma once

#include <QString>

namespace quillotte {

// The desktop entries (".desktop" files) of installed applications, found
// by application identifier in the XDG data folders. Main thread.
namespace DesktopEntry {

// The entry's path; empty when none is installed or the identifier could
// name a path (a slash, a leading dot).
QString locate(const QString& identifier);
// The value of `key` ("Name", "Icon") in the entry's main group, without a
// locale suffix; empty when absent.
QString value(const QString& path, const QString& key);

} // namespace DesktopEntry

} // namespace quillotte
