/*
 * Models a failure as a variant of small case structs, each carrying just the details its kind
 * needs. Callers build one through the static factories, test it with is or getIf, and compare
 * whole faults by case and content. The free functions at the end derive a case name, domain, code
 * and description from the same variant, so the order of its alternatives is part of the
 * behaviour.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// Why an operation of the second Whisper pipeline failed. `message` is the
// text for the user; the folder and the digests are carried, not shown.
struct CoreAIEngineFault {
    struct ManifestMissing {
        static constexpr std::string_view name = "manifestMissing";
        std::string folder;
        // Text is compared with canonicallyEqual, here and in the other cases that carry strings.
        // A defaulted operator would compare the bytes instead.
        friend bool operator==(const ManifestMissing& a, const ManifestMissing& b) { return canonicallyEqual(a.folder, b.folder); }
    };
    struct ManifestUnreadable {
        static constexpr std::string_view name = "manifestUnreadable";
        std::string reason;
        friend bool operator==(const ManifestUnreadable& a, const ManifestUnreadable& b) { return canonicallyEqual(a.reason, b.reason); }
    };
    struct AssetMissing {
        static constexpr std::string_view name = "assetMissing";
        std::string assetName;
        friend bool operator==(const AssetMissing& a, const AssetMissing& b) { return canonicallyEqual(a.assetName, b.assetName); }
    };
    struct DigestMismatch {
        static constexpr std::string_view name = "digestMismatch";
        std::string assetName, expected, actual;
        // Equal only if asset and both digests match; the same asset with another actual digest is
        // a different fault.
        friend bool operator==(const DigestMismatch& a, const DigestMismatch& b) {
            return canonicallyEqual(a.assetName, b.assetName) && canonicallyEqual(a.expected, b.expected) &&
                   canonicallyEqual(a.actual, b.actual);
        }
    };
    struct SignatureUnexpected {
        static constexpr std::string_view name = "signatureUnexpected";
        std::string reason;
        friend bool operator==(const SignatureUnexpected& a, const SignatureUnexpected& b) { return canonicallyEqual(a.reason, b.reason); }
    };
    // Carries no data, so any two values are equal.
    struct NoAppGroup {
        static constexpr std::string_view name = "noAppGroup";
        friend bool operator==(NoAppGroup, NoAppGroup) = default;
    };
    struct VocabularyMissing {
        static constexpr std::string_view name = "vocabularyMissing";
        friend bool operator==(VocabularyMissing, VocabularyMissing) = default;
    };
    struct NotPrepared {
        static constexpr std::string_view name = "notPrepared";
        friend bool operator==(NotPrepared, NotPrepared) = default;
    };
    using Value = std::variant<ManifestMissing, ManifestUnreadable, AssetMissing, DigestMismatch, SignatureUnexpected,
                               NoAppGroup, VocabularyMissing, NotPrepared>;

    // Holds exactly one case. Default construction would give ManifestMissing, the first
    // alternative, with an empty folder.
    Value value;

    static CoreAIEngineFault manifestMissing(std::string folder) { return {ManifestMissing{std::move(folder)}}; }
    static CoreAIEngineFault manifestUnreadable(std::string reason) { return {ManifestUnreadable{std::move(reason)}}; }
    static CoreAIEngineFault assetMissing(std::string name) { return {AssetMissing{std::move(name)}}; }
    static CoreAIEngineFault digestMismatch(std::string name, std::string expected, std::string actual) {
        return {DigestMismatch{std::move(name), std::move(expected), std::move(actual)}};
    }
    static CoreAIEngineFault signatureUnexpected(std::string reason) { return {SignatureUnexpected{std::move(reason)}}; }
    static CoreAIEngineFault noAppGroup() { return {NoAppGroup{}}; }
    static CoreAIEngineFault vocabularyMissing() { return {VocabularyMissing{}}; }
    static CoreAIEngineFault notPrepared() { return {NotPrepared{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    // Null when another case is held. The pointer refers into this fault, so it is valid only
    // while the fault lives and keeps its case.
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    std::string message() const;

    // Compares the held case first, then calls that case's own operator.
    friend bool operator==(const CoreAIEngineFault&, const CoreAIEngineFault&) = default;
};

inline std::string_view caseName(const CoreAIEngineFault& f) { return variantCaseName(f.value); }
inline std::string_view errorDomain(const CoreAIEngineFault&) { return "quillotte.CoreAIEngineFault"; }
// The code is the case's position in Value: ManifestMissing gives 0, DigestMismatch 3, NotPrepared
// 7. Inserting or reordering alternatives changes the codes; appending keeps them.
inline long errorCode(const CoreAIEngineFault& f) { return static_cast<long>(f.value.index()); }
inline std::string errorDescription(const CoreAIEngineFault& f) { return f.message(); }

} // namespace quillotte
