/*
 * Describes a failed build as one of five alternatives, three of which carry a string saying what
 * went wrong or where. The static functions build the values, logCode turns them into log text,
 * and the free functions at the end give the same value a case name, domain, number and
 * description.
 */
#pragma once

#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Enumeration.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// Why a custom language model build failed, in the short form the failure
// log line carries. The compilation itself raises only timedOut ("export" or
// "prepare"); everything else it passes on is the recogniser's or the file
// system's own error.
struct CustomLanguageModelError {
    struct ExportFailed {
        static constexpr std::string_view name = "exportFailed";
        std::string code;
        friend bool operator==(const ExportFailed&, const ExportFailed&) = default;
    };
    struct PrepareFailed {
        static constexpr std::string_view name = "prepareFailed";
        std::string code;
        friend bool operator==(const PrepareFailed&, const PrepareFailed&) = default;
    };
    // stage is the name given to the time limit, "export" or "prepare", and becomes the part after
    // "timeout:".
    struct TimedOut {
        static constexpr std::string_view name = "timedOut";
        std::string stage;
        friend bool operator==(const TimedOut&, const TimedOut&) = default;
    };
    struct NothingToBuild {
        static constexpr std::string_view name = "nothingToBuild";
        friend bool operator==(NothingToBuild, NothingToBuild) = default;
    };
    struct ContainerUnavailable {
        static constexpr std::string_view name = "containerUnavailable";
        friend bool operator==(ContainerUnavailable, ContainerUnavailable) = default;
    };
    using Value = std::variant<ExportFailed, PrepareFailed, TimedOut, NothingToBuild, ContainerUnavailable>;

    // The order of the alternatives is part of the contract, because errorCode returns the index:
    // ExportFailed is 0, TimedOut 2, ContainerUnavailable 4. Inserting one in the middle renumbers
    // those after it, so a new one belongs at the end.
    Value value;

    static CustomLanguageModelError exportFailed(std::string code) { return {ExportFailed{std::move(code)}}; }
    static CustomLanguageModelError prepareFailed(std::string code) { return {PrepareFailed{std::move(code)}}; }
    static CustomLanguageModelError timedOut(std::string stage) { return {TimedOut{std::move(stage)}}; }
    static CustomLanguageModelError nothingToBuild() { return {NothingToBuild{}}; }
    static CustomLanguageModelError containerUnavailable() { return {ContainerUnavailable{}}; }

    // "export:<code>", "prepare:<code>", "timeout:<stage>", "empty",
    // "noContainer"; any other error gives "<domain>:<code>".
    static std::string logCode(const CustomLanguageModelError& error);
    static std::string logCode(const AnyError& error);

    // Equal means the same alternative with the same string: timedOut("export") differs from
    // timedOut("prepare").
    friend bool operator==(const CustomLanguageModelError&, const CustomLanguageModelError&) = default;
};

inline std::string_view caseName(const CustomLanguageModelError& e) { return variantCaseName(e.value); }
inline std::string_view errorDomain(const CustomLanguageModelError&) { return "quillotte.CustomLanguageModelError"; }
inline long errorCode(const CustomLanguageModelError& e) { return static_cast<long>(e.value.index()); }
// The description is the log code itself, not a sentence for the user.
inline std::string errorDescription(const CustomLanguageModelError& e) { return CustomLanguageModelError::logCode(e); }

} // namespace quillotte
