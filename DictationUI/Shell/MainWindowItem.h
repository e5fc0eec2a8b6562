#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// The pages of the main window, in the sidebar's order. Stored and compared
// by raw value.
enum class MainWindowItem { home, history, insights, voice, rules, kinds, commands };

template <>
struct EnumTable<MainWindowItem> {
    static constexpr std::array entries{
        EnumEntry{MainWindowItem::home, "home"},         EnumEntry{MainWindowItem::history, "history"},
        EnumEntry{MainWindowItem::insights, "insights"}, EnumEntry{MainWindowItem::voice, "voice"},
        EnumEntry{MainWindowItem::rules, "rules"},       EnumEntry{MainWindowItem::kinds, "kinds"},
        EnumEntry{MainWindowItem::commands, "commands"},
    };
};
template <>
struct RawValueTable<MainWindowItem> : CaseNameRawValues<MainWindowItem> {};

// Where the main content is hosted: the main window or the tray's panel.
enum class MainWindowPresenter { window, panel };

template <>
struct EnumTable<MainWindowPresenter> {
    static constexpr std::array entries{EnumEntry{MainWindowPresenter::window, "window"},
                                        EnumEntry{MainWindowPresenter::panel, "panel"}};
};
template <>
struct RawValueTable<MainWindowPresenter> : CaseNameRawValues<MainWindowPresenter> {};

// The size the tray's panel borrows from the main window: its content area
// and the height of the strip above it.
struct PanelBody {
    double contentWidth = 0;
    double contentHeight = 0;
    double chromeHeight = 0;
    friend bool operator==(const PanelBody&, const PanelBody&) = default;
};

} // namespace quillotte

template <>
struct std::hash<quillotte::MainWindowItem> {
    std::size_t operator()(quillotte::MainWindowItem item) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(item));
    }
};
template <>
struct std::hash<quillotte::MainWindowPresenter> {
    std::size_t operator()(quillotte::MainWindowPresenter p) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(p));
    }
};
