#pragma once

#include "DictationCleanup/Previous/PreviousDictationMemory.h"
#include "DictationCore/Support/Enumeration.h"

#include <string>
#include <variant>

namespace quillotte {

// What a command on the previous dictation answers.
struct PreviousDictationOutcome {
    // It acted: the caller keeps `memory` and shows `message`.
    struct Done {
        static constexpr std::string_view name = "done";
        std::string message;
        PreviousDictationMemory memory;
        friend bool operator==(const Done&, const Done&) = default;
    };
    // It applies but could not act: show `message`, keep the memory.
    struct Refused {
        static constexpr std::string_view name = "refused";
        std::string message;
        friend bool operator==(const Refused&, const Refused&) = default;
    };
    // It does not apply here: type the words as an ordinary dictation.
    struct TypeTheWords {
        static constexpr std::string_view name = "typeTheWords";
        friend bool operator==(const TypeTheWords&, const TypeTheWords&) = default;
    };

    std::variant<Done, Refused, TypeTheWords> value;

    static PreviousDictationOutcome done(std::string message, PreviousDictationMemory memory) {
        return {Done{std::move(message), std::move(memory)}};
    }
    static PreviousDictationOutcome refused(std::string message) { return {Refused{std::move(message)}}; }
    static PreviousDictationOutcome typeTheWords() { return {TypeTheWords{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    friend bool operator==(const PreviousDictationOutcome&, const PreviousDictationOutcome&) = default;
};

inline std::string_view caseName(const PreviousDictationOutcome& o) { return variantCaseName(o.value); }

} // namespace quillotte
