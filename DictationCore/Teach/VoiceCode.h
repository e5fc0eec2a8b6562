#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Teach/VoiceScore.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// Why a pasted text is not a usable voice code.
struct VoiceCodeError {
    // Well formed up to its version, and the version is not ours.
    struct NewerVersion {
        static constexpr std::string_view name = "newerVersion";
        std::int64_t version = 0;
        friend bool operator==(NewerVersion, NewerVersion) = default;
    };
    // Not the shape of a code at all.
    struct NotACode {
        static constexpr std::string_view name = "notACode";
        friend bool operator==(NotACode, NotACode) = default;
    };
    // The check part is missing, of the wrong length or does not match.
    struct Mangled {
        static constexpr std::string_view name = "mangled";
        friend bool operator==(Mangled, Mangled) = default;
    };
    // The check matches but the numbers inside cannot be read.
    struct Unreadable {
        static constexpr std::string_view name = "unreadable";
        friend bool operator==(Unreadable, Unreadable) = default;
    };
    using Value = std::variant<NewerVersion, NotACode, Mangled, Unreadable>;

    Value value;

    static VoiceCodeError newerVersion(std::int64_t version) { return {NewerVersion{version}}; }
    static VoiceCodeError notACode() { return {NotACode{}}; }
    static VoiceCodeError mangled() { return {Mangled{}}; }
    static VoiceCodeError unreadable() { return {Unreadable{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }

    friend bool operator==(const VoiceCodeError&, const VoiceCodeError&) = default;
};

inline std::string_view caseName(const VoiceCodeError& e) { return variantCaseName(e.value); }
inline std::string_view errorDomain(const VoiceCodeError&) { return "quillotte.VoiceCodeError"; }
inline long errorCode(const VoiceCodeError& e) { return static_cast<long>(e.value.index()); }

// The short text that carries a score to a friend:
// "KT" version "-" sounds "." levels "." words "." pairs "." firstName "-"
// and the CRC-32 of everything before the last "-" as eight upper-case hex
// digits: KT1-12.3.45.6.-EFE71BBD. The link is "quillotte://voice/" + code.
struct VoiceCode {
    static constexpr std::int64_t version = 1;
    static constexpr std::string_view linkPrefix = "quillotte://voice/";

    // Writes the score's values as they are.
    static std::string encode(const VoiceScore& score);
    static std::string link(const VoiceScore& score);
    // "%08X" of the CRC-32 of the text's UTF-8 bytes.
    static std::string checkPart(std::string_view text);

    // Reads a code or a link as pasted: surrounding white space, angle
    // brackets and quotes, the link prefix in any case and lower-case prefix
    // letters and check digits are forgiven. Numbers above their range are
    // cut to it; a number too large to read at all makes the code unreadable
    // (a version too large, not a code).
    //   notACode     no "KT" start, shorter than 4 characters, a dash or the
    //                version missing or not a number
    //   newerVersion a readable version other than 1 (before the check part)
    //   mangled      a check part not 8 characters long or not matching
    //   unreadable   the body not five dot-separated parts, or a count empty,
    //                not a decimal integer, negative or too large
    [[nodiscard]] static tl::expected<VoiceScore, VoiceCodeError> decode(std::string_view text);

    // The name as a score carries it: white space trimmed, cut at the first
    // space, only letters, "-" and "'" kept, at most 12 characters.
    static std::string cleanFirstName(std::string_view text);
};

} // namespace quillotte
