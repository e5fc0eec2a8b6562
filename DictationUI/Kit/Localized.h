#pragma once

#include <QString>
#include <QStringList>

namespace quillotte {

// A localisable format of the program ("%1: %2"), translated, then filled
// with values in one pass: a value is never read as a format or looked up
// as a translation key, whatever it holds.
QString localized(const char* context, const char* format, const QStringList& values = {});

} // namespace quillotte
