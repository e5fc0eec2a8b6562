#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string_view>

namespace quillotte {

// How the application presents itself: a tray icon with a drop-down panel,
// or a regular window. Stored under "presentation.mode" by its raw value.
enum class AppPresentationMode { menuBarPanel, dockWindow };

template <>
struct EnumTable<AppPresentationMode> {
    static constexpr std::array entries{
        EnumEntry{AppPresentationMode::menuBarPanel, "menuBarPanel"},
        EnumEntry{AppPresentationMode::dockWindow, "dockWindow"},
    };
};
template <>
struct RawValueTable<AppPresentationMode> : CaseNameRawValues<AppPresentationMode> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::AppPresentationMode> {
    std::size_t operator()(quillotte::AppPresentationMode m) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(m));
    }
};
