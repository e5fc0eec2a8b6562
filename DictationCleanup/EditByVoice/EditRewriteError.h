#pragma once

#include "DictationCleanup/EditByVoice/EditByVoiceTemplate.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// Why the rewriter gave no text for a selection.
struct EditRewriteError {
    // A rule or a reply check refused the edit.
    struct Rejected {
        static constexpr std::string_view name = "rejected";
        EditByVoiceTemplate::Rejection rejection = EditByVoiceTemplate::Rejection::unclear;
        friend bool operator==(Rejected, Rejected) = default;
    };
    // The generation gave no reply: "timedOut" or "generationFailed".
    struct Failed {
        static constexpr std::string_view name = "failed";
        std::string code;
        friend bool operator==(const Failed& a, const Failed& b) { return canonicallyEqual(a.code, b.code); }
    };
    // The language model cannot be used now.
    struct ModelUnavailable {
        static constexpr std::string_view name = "modelUnavailable";
        friend bool operator==(ModelUnavailable, ModelUnavailable) = default;
    };

    std::variant<Rejected, Failed, ModelUnavailable> value;

    static EditRewriteError rejected(EditByVoiceTemplate::Rejection r) { return {Rejected{r}}; }
    static EditRewriteError failed(std::string code) { return {Failed{std::move(code)}}; }
    static EditRewriteError modelUnavailable() { return {ModelUnavailable{}}; }
    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    // The sentence shown to the user.
    std::string message() const;
    // The case and its payload, for the outcome record ("rejected(sameWord)").
    std::string description() const;

    friend bool operator==(const EditRewriteError&, const EditRewriteError&) = default;
};

inline std::string_view caseName(const EditRewriteError& e) { return variantCaseName(e.value); }

} // namespace quillotte
