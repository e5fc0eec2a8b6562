#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Snippets/TriggerNamespace.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// The stores' own refusals, each with the sentence the panes show unchanged.
// Failures of the persistence framework are not StoreErrors: they pass
// through the stores as they are.
struct StoreError {
    struct Namespace {
        static constexpr std::string_view name = "namespace";
        TriggerNamespace::Problem problem;
        friend bool operator==(const Namespace&, const Namespace&) = default;
    };
    // `field` as the user knows it ("name", "speaker profile"), `limit` in characters.
    struct TooLong {
        static constexpr std::string_view name = "tooLong";
        std::string field;
        std::int64_t limit = 0;
        friend bool operator==(const TooLong& a, const TooLong& b);
    };
    // `message` is the complete sentence to show.
    struct Refused {
        static constexpr std::string_view name = "refused";
        std::string message;
        friend bool operator==(const Refused& a, const Refused& b);
    };
    // Whatever kind of row an operation addressed by identifier is missing.
    struct NotFound {
        static constexpr std::string_view name = "notFound";
        friend bool operator==(const NotFound&, const NotFound&) = default;
    };
    struct ExportFailed {
        static constexpr std::string_view name = "exportFailed";
        friend bool operator==(const ExportFailed&, const ExportFailed&) = default;
    };
    // The file handed to the history import is not a history it reads. A
    // case of its own: exportFailed's sentence would tell the user an export
    // failed.
    struct ImportFailed {
        static constexpr std::string_view name = "importFailed";
        friend bool operator==(const ImportFailed&, const ImportFailed&) = default;
    };

    using Value = std::variant<Namespace, TooLong, Refused, NotFound, ExportFailed, ImportFailed>;
    Value value;

    // The namespace case's factory: `namespace` is a C++ keyword.
    static StoreError namespaceProblem(TriggerNamespace::Problem problem) { return {Namespace{std::move(problem)}}; }
    static StoreError tooLong(std::string field, std::int64_t limit) { return {TooLong{std::move(field), limit}}; }
    static StoreError refused(std::string message) { return {Refused{std::move(message)}}; }
    static StoreError notFound() { return {NotFound{}}; }
    static StoreError exportFailed() { return {ExportFailed{}}; }
    static StoreError importFailed() { return {ImportFailed{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    // The user-facing sentence: the problem's own for `namespace`, "Keep the
    // <field> to <limit> characters or fewer." for `tooLong`, the message of
    // `refused`, and one fixed sentence for each other case.
    std::string message() const;

    friend bool operator==(const StoreError&, const StoreError&) = default;
};

inline std::string_view caseName(const StoreError& e) { return variantCaseName(e.value); }
inline std::string_view errorDomain(const StoreError&) { return "quillotte.StoreError"; }
inline long errorCode(const StoreError& e) { return static_cast<long>(e.value.index()); }
inline std::string errorDescription(const StoreError& e) { return e.message(); }

} // namespace quillotte
