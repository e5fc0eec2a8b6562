/*
 * Turns an identifier into a name by trying the catalogue, then the installed desktop entry, then
 * the identifier's own last piece. Results of the last two are kept in a static map with no lock,
 * so calls must stay on one thread. A kept name does not follow later changes to the entry.
 */
#include "DictationUI/Kit/AppDisplayName.h"

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationUI/Kit/DesktopEntry.h"

#include <QString>

#include <map>
#include <vector>

namespace quillotte::AppDisplayName {

std::string fallback(std::string_view identifier) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Empty pieces are skipped: "a.b." yields "a" and "b", and the empty rest after the last dot
    // adds nothing.
    while (start <= identifier.size()) {
        const std::size_t dot = std::min(identifier.find('.', start), identifier.size());
        if (dot > start) pieces.push_back(identifier.substr(start, dot - start));
        start = dot + 1;
    }
    // An identifier made only of dots has no pieces and comes back as it is.
    const std::string last(pieces.empty() ? identifier : pieces.back());
    if (last.empty()) return last;
    // Full upper-casing of the first character (one may become several).
    const QString text = QString::fromStdString(last);
    // A character outside the basic plane takes two QChars; upper-casing only the first would
    // split the pair.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return (text.left(first).toUpper() + text.mid(first)).toStdString();
}

std::string cleaned(std::string_view name) {
    // Spaces of any width and tabs go from both ends; line breaks stay.
    const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    const auto blank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0, end = text.size();
    while (begin < end && blank(text.at(begin))) ++begin;
    while (end > begin && blank(text.at(end - 1))) --end;
    std::string trimmed = text.mid(begin, end - begin).toStdString();
    // Runs after the trim, so "Notes.app " gives "Notes". A name of just ".app" becomes empty,
    // which sends of() on to fallback().
    if (trimmed.size() >= 4 && trimmed.ends_with(".app")) trimmed.resize(trimmed.size() - 4);
    return trimmed;
}

std::string of(std::string_view identifier) {
    if (identifier.empty()) return "No app recorded";
    if (auto name = AppCatalog::displayName(identifier)) return *name;
    static std::map<std::string, std::string, std::less<>> cache;
    if (auto found = cache.find(identifier); found != cache.end()) return found->second;
    std::string name;
    // The application's desktop entry stands in for its bundle, found through the workspace.
    const QString entry = DesktopEntry::locate(QString::fromUtf8(identifier.data(), qsizetype(identifier.size())));
    if (!entry.isEmpty()) name = cleaned(DesktopEntry::value(entry, QStringLiteral("Name")).toStdString());
    if (name.empty()) name = fallback(identifier);
    cache.emplace(std::string(identifier), name);
    return name;
}

} // namespace quillotte::AppDisplayName
