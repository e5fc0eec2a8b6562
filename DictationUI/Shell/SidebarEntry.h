#pragma once

#include "DictationCore/Text/Normalization.h"
#include "DictationUI/Kinds/KindMarkKind.h"
#include "DictationUI/Shell/MainWindowItem.h"

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace quillotte {

// One row of the main window's sidebar: the page it selects, its text and
// its picture (a symbol, or a kind's mark). Identified by its page; equal
// when all three fields are, the title by canonical equivalence.
struct SidebarEntry {
    struct Icon {
        struct Symbol {
            std::string name;
            friend bool operator==(const Symbol& a, const Symbol& b) { return canonicallyEqual(a.name, b.name); }
        };
        struct KindMark {
            KindMarkKind kind;
            friend bool operator==(const KindMark&, const KindMark&) = default;
        };
        std::variant<Symbol, KindMark> value;

        static Icon symbol(std::string name) { return Icon{Symbol{std::move(name)}}; }
        static Icon kindMark(KindMarkKind kind) { return Icon{KindMark{std::move(kind)}}; }
        const std::string* symbolName() const {
            const auto* s = std::get_if<Symbol>(&value);
            return s ? &s->name : nullptr;
        }
        const KindMarkKind* kindMarkKind() const {
            const auto* k = std::get_if<KindMark>(&value);
            return k ? &k->kind : nullptr;
        }
        friend bool operator==(const Icon&, const Icon&) = default;
    };

    MainWindowItem page;
    std::string title;
    Icon icon;

    friend bool operator==(const SidebarEntry& a, const SidebarEntry& b) {
        return a.page == b.page && canonicallyEqual(a.title, b.title) && a.icon == b.icon;
    }

    // The seven rows, in page order; built once. The Voice and Rules titles
    // are the voice course's and the rules page's own texts.
    static const std::vector<SidebarEntry>& all();
};

} // namespace quillotte

// The case number (0 a symbol, 1 a kind mark), then the payload.
template <>
struct std::hash<quillotte::SidebarEntry::Icon> {
    std::size_t operator()(const quillotte::SidebarEntry::Icon& icon) const noexcept;
};

// The page's raw value, the title, then the icon.
template <>
struct std::hash<quillotte::SidebarEntry> {
    std::size_t operator()(const quillotte::SidebarEntry& entry) const noexcept;
};
