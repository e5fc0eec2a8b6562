/*
 * Translates the format, passes it with the values to Placeholders as UTF-8 and converts the
 * result back. Only the format goes through translate, which returns it unchanged when no
 * translation is found.
 */
#include "DictationUI/Kit/Localized.h"

#include "DictationUI/Kit/Placeholders.h"

#include <QCoreApplication>

#include <string>
#include <vector>

namespace quillotte {

QString localized(const char* context, const char* format, const QStringList& values) {
    const QString translated = QCoreApplication::translate(context, format);
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(values.size()));
    for (const QString& v : values) args.push_back(v.toStdString());
    return QString::fromStdString(Placeholders::substitute(translated.toStdString(), args));
}

} // namespace quillotte
