/*
 * Resolves an application identifier to a catalogue row through one hash map built from three
 * static tables: the macOS rows, the Linux aliases that point at macOS rows, and the Linux rows.
 * The single-identifier lookups all go through find(), which yields a pointer into those tables;
 * the public functions then hand out a copy of the row or of one field. Tables and map are built
 * on first use and not changed afterwards, which keeps the stored pointers valid. Equality and
 * hashing of rows treat strings by canonical equivalence, as the map's keys do.
 */
#include "DictationCore/Apps/AppCatalog.h"

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Normalization.h"

#include <unordered_map>

namespace quillotte {
namespace AppCatalog {

namespace {

using enum AppCategory;
// Short names for the table rows; the using-declaration above brings in the cases of AppCategory
// only.
constexpr Confidence verified = Confidence::verified;
constexpr Confidence unverified = Confidence::unverified;

const std::vector<Entry>& macEntries() {
    // The rows must stay where they are once built, because index() keeps pointers to them. Their
    // order shows outside too: entries() and unverifiedEntries() both follow it.
    static const std::vector<Entry> table{
        {"com.anthropic.claudefordesktop", "Claude", aiPrompt, verified},
        {"com.openai.codex", "ChatGPT", aiPrompt, verified},
        {"com.openai.chat", "ChatGPT", aiPrompt, unverified},
        {"com.google.GeminiMacOS", "Gemini", aiPrompt, verified},
        {"com.todesktop.230313mzl4w4u92", "Cursor", aiPrompt, verified},
        {"ai.perplexity.macv3", "Perplexity", aiPrompt, verified},
        {"com.moonshot.kimichat", "Kimi", aiPrompt, verified},
        {"com.qwen.chat", "Qwen", aiPrompt, verified},
        {"com.openwebui.desktop", "Open WebUI", aiPrompt, verified},
        {"com.electron.ollama", "Ollama", aiPrompt, verified},
        {"com.apple.dt.Xcode", "Xcode", codeAndTerminal, verified},
        {"com.apple.Terminal", "Terminal", codeAndTerminal, verified},
        {"com.microsoft.VSCode", "Visual Studio Code", codeAndTerminal, verified},
        {"com.apple.ScriptEditor2", "Script Editor", codeAndTerminal, verified},
        {"dev.warp.Warp-Stable", "Warp", codeAndTerminal, unverified},
        {"com.googlecode.iterm2", "iTerm", codeAndTerminal, unverified},
        {"com.apple.MobileSMS", "Messages", personalChat, verified},
        {"com.hnc.Discord", "Discord", personalChat, verified},
        {"net.whatsapp.WhatsApp", "WhatsApp", personalChat, verified},
        {"ru.keepcoder.Telegram", "Telegram", personalChat, unverified},
        {"com.tinyspeck.slackmacgap", "Slack", workChat, unverified},
        {"com.microsoft.teams2", "Microsoft Teams", workChat, unverified},
        {"com.apple.mail", "Mail", email, verified},
        {"com.microsoft.Outlook", "Outlook", email, unverified},
        {"com.readdle.smartemail-Mac", "Spark", email, unverified},
        {"com.apple.Notes", "Notes", prose, verified},
        {"com.apple.TextEdit", "TextEdit", prose, verified},
        {"md.obsidian", "Obsidian", prose, verified},
        {"com.bloombuilt.dayone-mac", "Day One", prose, verified},
        {"com.apple.freeform", "Freeform", prose, verified},
        {"com.apple.iWork.Pages", "Pages", prose, unverified},
        {"com.apple.iWork.Numbers", "Numbers", prose, unverified},
        {"com.apple.iWork.Keynote", "Keynote", prose, unverified},
        {"com.microsoft.Word", "Word", prose, unverified},
    };
    return table;
}

// Desktop-entry ids (Flatpak and distribution packages) and lower-cased
// WM_CLASS names of the same applications on Linux.
constexpr LinuxAlias kLinuxAliases[] = {
    {"cursor", "com.todesktop.230313mzl4w4u92"},
    {"code", "com.microsoft.VSCode"},
    {"com.visualstudio.code", "com.microsoft.VSCode"},
    {"dev.warp.Warp", "dev.warp.Warp-Stable"},
    {"com.discordapp.Discord", "com.hnc.Discord"},
    {"discord", "com.hnc.Discord"},
    {"org.telegram.desktop", "ru.keepcoder.Telegram"},
    {"telegramdesktop", "ru.keepcoder.Telegram"},
    {"telegram-desktop", "ru.keepcoder.Telegram"},
    {"com.slack.Slack", "com.tinyspeck.slackmacgap"},
    {"slack", "com.tinyspeck.slackmacgap"},
    {"md.obsidian.Obsidian", "md.obsidian"},
    {"obsidian", "md.obsidian"},
};

// Linux applications in the roles of macOS rows that have no Linux version
// (Terminal, Mail, TextEdit, Word). Not yet checked against every
// distribution's ids, so marked unverified.
const std::vector<Entry>& linuxTable() {
    // Lookups are case-sensitive, so a program known by several spellings needs a row for each:
    // "Alacritty" and "alacritty" are two rows with the same name and category.
    static const std::vector<Entry> table{
        {"org.gnome.Terminal", "Terminal", codeAndTerminal, unverified},
        {"gnome-terminal", "Terminal", codeAndTerminal, unverified},
        {"org.gnome.Console", "Console", codeAndTerminal, unverified},
        {"org.kde.konsole", "Konsole", codeAndTerminal, unverified},
        {"konsole", "Konsole", codeAndTerminal, unverified},
        {"xterm", "XTerm", codeAndTerminal, unverified},
        {"debian-xterm", "XTerm", codeAndTerminal, unverified},
        {"xfce4-terminal", "Xfce Terminal", codeAndTerminal, unverified},
        {"com.gexperts.Tilix", "Tilix", codeAndTerminal, unverified},
        {"Alacritty", "Alacritty", codeAndTerminal, unverified},
        {"alacritty", "Alacritty", codeAndTerminal, unverified},
        {"kitty", "kitty", codeAndTerminal, unverified},
        {"org.mozilla.Thunderbird", "Thunderbird", email, unverified},
        {"thunderbird", "Thunderbird", email, unverified},
        {"org.gnome.Evolution", "Evolution", email, unverified},
        {"org.gnome.Geary", "Geary", email, unverified},
        {"org.gnome.TextEditor", "Text Editor", prose, unverified},
        {"org.gnome.gedit", "gedit", prose, unverified},
        {"libreoffice-writer", "LibreOffice Writer", prose, unverified},
    };
    return table;
}

// Built once, safely under concurrent first use. Keys are NFC, as text equality
// is canonical equivalence; the first row of an identifier wins.
const std::unordered_map<std::string, const Entry*>& index() {
    static const std::unordered_map<std::string, const Entry*> map = [] {
        // emplace leaves an existing key alone, so the order of the three loops is the precedence:
        // macOS rows, then aliases, then Linux rows. Inserting in another order could change which
        // row a shared identifier reaches.
        std::unordered_map<std::string, const Entry*> m;
        for (const auto& e : macEntries()) m.emplace(nfc(e.bundleIdentifier), &e);
        // A temporary lookup from bundle identifier to row, used just to resolve the aliases. It
        // compares the raw spelling, so an alias has to spell its target exactly as the macOS row
        // does; an alias whose target is not found is skipped without a word.
        std::unordered_map<std::string_view, const Entry*> byBundle;
        for (const auto& e : macEntries()) byBundle.emplace(e.bundleIdentifier, &e);
        // An alias leads to the macOS row itself, not to a copy under the Linux name: "code" finds
        // the row of "com.microsoft.VSCode", so entry("code") reports that bundle identifier and
        // the name "Visual Studio Code".
        for (const auto& alias : kLinuxAliases)
            if (const auto found = byBundle.find(alias.bundleIdentifier); found != byBundle.end())
                m.emplace(nfc(alias.linuxIdentifier), found->second);
        for (const auto& e : linuxTable()) m.emplace(nfc(e.bundleIdentifier), &e);
        return m;
    }();
    return map;
}

// Returns null for an empty or unknown identifier; otherwise the pointer refers to a static table
// row and is not the caller's to free.
const Entry* find(std::string_view identifier) {
    if (identifier.empty()) return nullptr;
    const auto& map = index();
    // The keys are NFC, so an identifier in another form has to be normalised or it would miss its
    // row. The check spares that work for one already in NFC; both branches build a std::string,
    // the map's key type.
    const auto found = isNfc(identifier) ? map.find(std::string(identifier)) : map.find(nfc(identifier));
    return found == map.end() ? nullptr : found->second;
}

} // namespace

// A change to the fields compared here must be made in the hash at the end as well, or equal rows
// could land in different buckets.
bool operator==(const Entry& a, const Entry& b) {
    return canonicallyEqual(a.bundleIdentifier, b.bundleIdentifier) && canonicallyEqual(a.displayName, b.displayName) &&
           a.category == b.category && a.confidence == b.confidence;
}

const std::vector<Entry>& entries() { return macEntries(); }
const std::vector<Entry>& linuxEntries() { return linuxTable(); }
// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const LinuxAlias> linuxAliases() { return kLinuxAliases; }

// Filters the macOS table only; the Linux rows are all marked unverified and are not included.
std::vector<Entry> unverifiedEntries() {
    std::vector<Entry> result;
    for (const auto& e : macEntries())
        if (e.confidence == Confidence::unverified) result.push_back(e);
    return result;
}

std::optional<Entry> entry(std::string_view identifier) {
    if (const Entry* e = find(identifier)) return *e;
    return std::nullopt;
}

// Falls back to prose, so the result cannot tell a known prose application from an unknown one:
// "com.apple.Notes" and an identifier without a row both give prose. Callers that need the
// difference use knownCategory().
AppCategory category(std::string_view identifier) { return knownCategory(identifier).value_or(AppCategory::prose); }

std::optional<AppCategory> knownCategory(std::string_view identifier) {
    if (const Entry* e = find(identifier)) return e->category;
    return std::nullopt;
}

// A Linux alias yields the name from its macOS row, so "telegramdesktop" gives "Telegram".
std::optional<std::string> displayName(std::string_view identifier) {
    if (const Entry* e = find(identifier)) return e->displayName;
    return std::nullopt;
}

} // namespace AppCatalog

} // namespace quillotte

// Takes in the same four fields as operator==, with the strings through canonicalHash to match its
// canonical comparison.
std::size_t std::hash<quillotte::AppCatalog::Entry>::operator()(const quillotte::AppCatalog::Entry& e) const noexcept {
    return quillotte::Hasher()
        .combineHash(quillotte::canonicalHash(e.bundleIdentifier))
        .combineHash(quillotte::canonicalHash(e.displayName))
        .combine(quillotte::rawValue(e.category))
        .combine(quillotte::rawValue(e.confidence))
        .finalize();
}
