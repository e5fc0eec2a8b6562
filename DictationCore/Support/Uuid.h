#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// A 128-bit universally unique identifier. Its text form is the usual
// 8-4-4-4-12 hexadecimal grouping, written in upper case; parsing accepts
// either case.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // A new random (version 4) identifier.
    static Uuid random();
    static std::optional<Uuid> fromString(std::string_view text);
    std::string string() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

} // namespace quillotte

template <>
struct std::hash<quillotte::Uuid> {
    std::size_t operator()(const quillotte::Uuid& id) const noexcept {
        std::size_t h = 0xcbf29ce484222325ULL;
        for (auto b : id.bytes) h = (h ^ b) * 0x100000001b3ULL;
        return h;
    }
};
