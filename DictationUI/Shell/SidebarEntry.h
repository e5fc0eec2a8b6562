#pragma once

#include "DictationUI/Shell/MainWindowItem.h"

#include <string>
#include <variant>
#include <vector>

namespace quillotte {

// One row of the main window's sidebar: the page it selects, its text and
// its picture (a symbol, or the mark of the normal rules).
struct SidebarEntry {
    struct Icon {
        struct Symbol {
            std::string name;
            friend bool operator==(const Symbol&, const Symbol&) = default;
        };
        struct NormalRulesMark {
            friend bool operator==(const NormalRulesMark&, const NormalRulesMark&) = default;
        };
        std::variant<Symbol, NormalRulesMark> value;

        static Icon symbol(std::string name) { return Icon{Symbol{std::move(name)}}; }
        static Icon normalRulesMark() { return Icon{NormalRulesMark{}}; }
        const std::string* symbolName() const {
            const auto* s = std::get_if<Symbol>(&value);
            return s ? &s->name : nullptr;
        }
        friend bool operator==(const Icon&, const Icon&) = default;
    };

    MainWindowItem page;
    std::string title;
    Icon icon;

    friend bool operator==(const SidebarEntry&, const SidebarEntry&) = default;

    // The seven rows, in page order; built once.
    static const std::vector<SidebarEntry>& all();
};

// Texts other pages own and the sidebar shows.
namespace SharedTitles {
inline constexpr const char* rules = "Rules";
inline constexpr const char* voice = "Voice";
} // namespace SharedTitles

} // namespace quillotte
