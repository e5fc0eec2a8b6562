#pragma once

#include "DictationCore/Insights/Goals/DayTotals.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Support/Hasher.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <variant>
#include <vector>
#include <string>

namespace quillotte {

// The user's daily goal: so many dictations, or so many words, a day. A day
// meets it when its value reaches the target, a target below 1 counting as 1.
struct DailyGoal {
    enum class Kind { dictations, words };

    struct Dictations {
        static constexpr std::string_view name = "dictations";
        std::int64_t target = 1;
        friend bool operator==(const Dictations&, const Dictations&) = default;
    };
    struct Words {
        static constexpr std::string_view name = "words";
        std::int64_t target = 1;
        friend bool operator==(const Words&, const Words&) = default;
    };
    std::variant<Dictations, Words> value;

    static DailyGoal dictations(std::int64_t target) { return DailyGoal{Dictations{target}}; }
    static DailyGoal words(std::int64_t target) { return DailyGoal{Words{target}}; }
    // The goal of a kind with the target raised to at least 1.
    static DailyGoal make(Kind kind, std::int64_t target);

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    Kind kind() const { return is<Words>() ? Kind::words : Kind::dictations; }
    // The payload as stored, not raised.
    std::int64_t rawTarget() const;
    // The target raised to at least 1.
    std::int64_t target() const;
    std::int64_t progress(const DayTotals& totals) const { return is<Words>() ? totals.words : totals.dictations; }
    bool isMet(const DayTotals& totals) const { return progress(totals) >= target(); }
    // Progress over target, clamped to 0...1.
    double fraction(const DayTotals& totals) const;
    // Target minus progress, not below 0.
    std::int64_t remaining(const DayTotals& totals) const;

    // One key, the case name, holding {"_0": target}: {"words": {"_0": 500}}.
    nlohmann::ordered_json encoded() const;
    // The target as decoded, not raised. Fails with typeMismatch "Invalid
    // number of keys found, expected one." unless the object has exactly one
    // key naming a case; failures of the nested "_0" are those of an integer.
    [[nodiscard]] static tl::expected<DailyGoal, DecodingError> decode(const nlohmann::ordered_json& json,
                                                                       std::vector<std::string> codingPath = {});

    // The choices offered to the user.
    static constexpr std::array<std::int64_t, 5> dictationTargets{1, 2, 3, 5, 10};
    static constexpr std::array<std::int64_t, 5> wordTargets{100, 250, 500, 1000, 2000};

    friend bool operator==(const DailyGoal&, const DailyGoal&) = default;
    friend std::ostream& operator<<(std::ostream& os, const DailyGoal& g) {
        return os << variantCaseName(g.value) << "(" << g.rawTarget() << ")";
    }
};

template <>
struct EnumTable<DailyGoal::Kind> {
    static constexpr std::array entries{EnumEntry{DailyGoal::Kind::dictations, "dictations"},
                                        EnumEntry{DailyGoal::Kind::words, "words"}};
};
template <>
struct RawValueTable<DailyGoal::Kind> : CaseNameRawValues<DailyGoal::Kind> {};

} // namespace quillotte

template <>
struct std::hash<quillotte::DailyGoal> {
    std::size_t operator()(const quillotte::DailyGoal& g) const noexcept {
        return quillotte::Hasher().combine(g.is<quillotte::DailyGoal::Words>() ? 1 : 0).combine(g.rawTarget()).finalize();
    }
};
