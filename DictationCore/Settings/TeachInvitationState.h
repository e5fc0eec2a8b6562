#pragma once

#include "DictationCore/Settings/SettingValueConvertible.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// What is remembered of the invitation to the voice-training course. As a
// setting it is compact JSON text in a string; a stored value that does not
// decode does not convert, so the key's default (never shown) applies.
struct TeachInvitationState {
    using Date = std::chrono::system_clock::time_point;

    std::int64_t timesShown = 0;
    std::optional<Date> lastShown;
    bool wasDismissed = false;
    bool wasTaken = false;

    TeachInvitationState shown(Date at) const;
    TeachInvitationState dismissed() const;
    TeachInvitationState taken() const;

    // {"timesShown":1,"lastShown":<seconds since 2001-01-01 UTC>,"wasDismissed":false,"wasTaken":false};
    // "lastShown" is left out when absent.
    std::string encodedJson() const;
    // None when the text is not such JSON (the empty text included).
    static std::optional<TeachInvitationState> decodeJson(std::string_view text);

    friend bool operator==(const TeachInvitationState&, const TeachInvitationState&) = default;
};

template <>
struct SettingValueConvertible<TeachInvitationState> {
    static std::optional<TeachInvitationState> fromSettingValue(const SettingValue& stored) {
        const auto* text = stored.getIf<SettingValue::String>();
        if (text == nullptr) return std::nullopt;
        return TeachInvitationState::decodeJson(text->value);
    }
    static SettingValue settingValue(const TeachInvitationState& state) {
        return SettingValue::ofString(state.encodedJson());
    }
};

} // namespace quillotte
