#include "DictationCore/Support/ForeignPlatformWords.h"

#include <array>
#include <cctype>
#include <vector>

namespace quillotte {

namespace {

constexpr std::array<std::string_view, 12> foreignWords{"apple", "apples", "mac", "macs",   "macos", "icloud",
                                                        "xcode", "dock",   "ios", "iphone", "ipad",  "testflight"};

bool isWordByte(unsigned char byte) { return std::isalnum(byte) || byte >= 0x80; }

// The words of the text, lower-cased. A token that holds ".", "_", "/" or
// "=" between letters ("apple.speech-transcriber", "com.apple.Terminal") is
// an identifier, not words, and is left out.
std::vector<std::string> lowerWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        std::string_view token = text.substr(i, end - i);
        i = end;
        while (!token.empty() && !isWordByte(static_cast<unsigned char>(token.front()))) token.remove_prefix(1);
        while (!token.empty() && !isWordByte(static_cast<unsigned char>(token.back()))) token.remove_suffix(1);
        if (token.find_first_of("._/=") != std::string_view::npos) continue;
        std::string word;
        for (const char c : token) {
            const auto byte = static_cast<unsigned char>(c);
            if (isWordByte(byte)) {
                word += char(std::tolower(byte));
            } else if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

} // namespace

std::optional<std::string> foreignPlatformWord(std::string_view text) {
    const std::vector<std::string> words = lowerWords(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A possessive with the curly apostrophe keeps it in the word's bytes.
        std::string_view word = words[i];
        if (word.ends_with("\xe2\x80\x99s")) word.remove_suffix(4);
        for (const std::string_view foreign : foreignWords)
            if (word == foreign) return std::string(foreign);
        if (word == "globe" && i + 1 < words.size() && words[i + 1] == "key") return std::string("globe key");
        // Linux desktops have a tray, and no permission of that name.
        if (word == "menu" && i + 1 < words.size() && words[i + 1] == "bar") return std::string("menu bar");
        if (word == "input" && i + 1 < words.size() && words[i + 1] == "monitoring")
            return std::string("input monitoring");
        // KDE's own settings program is called System Settings too.
        if (word == "system" && i + 1 < words.size() && words[i + 1] == "settings" && (i == 0 || words[i - 1] != "kde"))
            return std::string("system settings");
    }
    return std::nullopt;
}

} // namespace quillotte
