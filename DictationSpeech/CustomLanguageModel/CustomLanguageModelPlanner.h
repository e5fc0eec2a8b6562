/*
 * Defines what goes into planning a custom language model and what comes out: plan() takes the
 * sources and returns the filtered content together with its fingerprint. The types are plain
 * values that enforce no limits themselves; plan() applies the constants below, so a source may
 * hold texts and counts beyond them.
 */
#pragma once

#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Text/CanonicalEquality.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What the app knows of the user's vocabulary, for a custom language model.
// Texts in these values compare as canonically equivalent text.
struct CustomLanguageModelSources {
    struct Term {
        std::string text;
        std::string pronunciation; // symbols separated by white space; empty when none
        std::int64_t count = 1;
        friend bool operator==(const Term& a, const Term& b) {
            return canonicallyEqual(a.text, b.text) && canonicallyEqual(a.pronunciation, b.pronunciation) &&
                   a.count == b.count;
        }
    };
    struct Sample {
        std::string text;
        std::int64_t count = 1;
        friend bool operator==(const Sample& a, const Sample& b) {
            return canonicallyEqual(a.text, b.text) && a.count == b.count;
        }
    };
    std::string localeIdentifier;
    std::vector<Term> terms;
    std::vector<Sample> samples;
    // Not read by plan() and so not part of the fingerprint: sources that differ only in weight
    // compare unequal but give the same fingerprint.
    std::optional<double> weight;

    // Looks at the raw lists only. Sources that are not empty can still give an empty plan, for
    // example when they hold a single sample of one character.
    bool isEmpty() const { return terms.empty() && samples.empty(); }
    friend bool operator==(const CustomLanguageModelSources& a, const CustomLanguageModelSources& b) {
        return canonicallyEqual(a.localeIdentifier, b.localeIdentifier) && a.terms == b.terms &&
               a.samples == b.samples && a.weight == b.weight;
    }
};

// The content of one custom model, with the fingerprint that identifies it
// (a stored format: equal content gives an equal fingerprint everywhere).
struct CustomLanguageModelPlan {
    struct Phrase {
        std::string text;
        std::int64_t count = 1;
        friend bool operator==(const Phrase& a, const Phrase& b) {
            return canonicallyEqual(a.text, b.text) && a.count == b.count;
        }
    };
    struct Pronunciation {
        std::string grapheme;
        std::vector<std::string> phonemes;
        friend bool operator==(const Pronunciation& a, const Pronunciation& b) {
            return canonicallyEqual(a.grapheme, b.grapheme) && canonicallyEqualList(a.phonemes, b.phonemes);
        }
    };
    std::vector<Phrase> phrases;
    std::vector<Pronunciation> pronunciations;
    // Texts of terms whose pronunciation failed validation. Their phrases are not removed for it,
    // and neither isEmpty() nor the fingerprint takes this list into account.
    std::vector<std::string> rejectedPronunciations;
    std::string fingerprint;

    bool isEmpty() const { return phrases.empty() && pronunciations.empty(); }
    // Order counts here, unlike in the fingerprint: two plans with the same two phrases swapped
    // compare unequal although their fingerprints match.
    friend bool operator==(const CustomLanguageModelPlan& a, const CustomLanguageModelPlan& b) {
        return a.phrases == b.phrases && a.pronunciations == b.pronunciations &&
               canonicallyEqualList(a.rejectedPronunciations, b.rejectedPronunciations) &&
               canonicallyEqual(a.fingerprint, b.fingerprint);
    }
};

namespace CustomLanguageModelPlanner {
// Measured with characterCount() after trimming. A term of 60 is kept; one of 61 is skipped whole,
// together with its pronunciation, rather than cut.
inline constexpr std::size_t maximumTermLength = 60;
inline constexpr std::size_t maximumSamples = 400;
inline constexpr std::size_t maximumSampleLength = 300;
// Larger counts are lowered to this before hashing, so raising a count from 50 to 70 leaves the
// fingerprint unchanged.
inline constexpr std::int64_t maximumCount = 50;

CustomLanguageModelPlan plan(const CustomLanguageModelSources& sources, const PhonemeSymbolSet& phonemes);
std::string fingerprint(const std::string& localeIdentifier, const std::vector<CustomLanguageModelPlan::Phrase>& phrases,
                        const std::vector<CustomLanguageModelPlan::Pronunciation>& pronunciations);
} // namespace CustomLanguageModelPlanner

} // namespace quillotte
