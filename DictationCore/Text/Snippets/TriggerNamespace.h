#pragma once

#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillotte {

// Dictionary terms and snippet triggers share one namespace: an entry may be a
// term or a trigger, not both, and neither list holds the same entry twice.
// Entries are compared by their key: their words, lower-cased, joined by
// single spaces ("Dr. Who" and "DR  WHO!" are both "dr who"). Pure.
struct TriggerNamespace {
    static constexpr std::size_t termLimit = 60;
    static constexpr std::size_t triggerLimit = 60;
    static constexpr std::size_t expansionLimit = 4000;

    struct Existing {
        std::vector<std::string> terms;
        std::vector<std::string> triggers;

        friend bool operator==(const Existing& a, const Existing& b);
    };

    // Why an entry is refused. Clashing entries are kept in their stored form.
    struct Problem {
        struct TooLong {
            static constexpr std::string_view name = "tooLong";
            std::int64_t limit = 0;
            friend bool operator==(const TooLong&, const TooLong&) = default;
        };
        struct DuplicateTrigger {
            static constexpr std::string_view name = "duplicateTrigger";
            std::string existing;
            friend bool operator==(const DuplicateTrigger& a, const DuplicateTrigger& b) {
                return canonicallyEqual(a.existing, b.existing);
            }
        };
        struct DuplicateTerm {
            static constexpr std::string_view name = "duplicateTerm";
            std::string existing;
            friend bool operator==(const DuplicateTerm& a, const DuplicateTerm& b) {
                return canonicallyEqual(a.existing, b.existing);
            }
        };
        struct CollidesWithOtherKind {
            static constexpr std::string_view name = "collidesWithOtherKind";
            std::string existing;
            friend bool operator==(const CollidesWithOtherKind& a, const CollidesWithOtherKind& b) {
                return canonicallyEqual(a.existing, b.existing);
            }
        };
        struct ExpansionTooLong {
            static constexpr std::string_view name = "expansionTooLong";
            std::int64_t limit = 0;
            friend bool operator==(const ExpansionTooLong&, const ExpansionTooLong&) = default;
        };
        struct Empty {
            static constexpr std::string_view name = "empty";
            friend bool operator==(const Empty&, const Empty&) = default;
        };

        std::variant<TooLong, DuplicateTrigger, DuplicateTerm, CollidesWithOtherKind, ExpansionTooLong, Empty> value;

        static Problem tooLong(std::int64_t limit) { return {TooLong{limit}}; }
        static Problem duplicateTrigger(std::string trigger) { return {DuplicateTrigger{std::move(trigger)}}; }
        static Problem duplicateTerm(std::string term) { return {DuplicateTerm{std::move(term)}}; }
        static Problem collidesWithOtherKind(std::string entry) { return {CollidesWithOtherKind{std::move(entry)}}; }
        static Problem expansionTooLong(std::int64_t limit) { return {ExpansionTooLong{limit}}; }
        static Problem empty() { return {Empty{}}; }

        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value); }
        template <class Case>
        const Case* getIf() const { return std::get_if<Case>(&value); }

        // The user-facing sentence.
        std::string message() const;

        friend bool operator==(const Problem&, const Problem&) = default;
    };

    static std::string key(std::string_view text);

    // Lengths count characters (grapheme clusters) of the text as passed in.
    // `editing` is the stored form of the entry being edited, none for a new one.
    static std::optional<Problem> validateTerm(std::string_view term, const Existing& existing,
                                               const std::optional<std::string>& editing,
                                               std::size_t limit = termLimit);
    static std::optional<Problem> validateTrigger(std::string_view trigger, std::string_view expansion,
                                                  const Existing& existing, const std::optional<std::string>& editing,
                                                  std::size_t triggerLimit = TriggerNamespace::triggerLimit,
                                                  std::size_t expansionLimit = TriggerNamespace::expansionLimit);
};

std::string_view caseName(const TriggerNamespace::Problem& problem);

} // namespace quillotte
