#pragma once

#include "DictationCore/Support/Hasher.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace quillotte {

// A compiled custom language model an engine may load.
struct CustomLanguageModel {
    std::filesystem::path compiledModelURL;
    std::optional<std::filesystem::path> compiledVocabularyURL;
    // How strongly to weigh the custom model; absent: the engine's own default.
    std::optional<double> weight;

    friend bool operator==(const CustomLanguageModel&, const CustomLanguageModel&) = default;
};

} // namespace quillotte

template <>
struct std::hash<quillotte::CustomLanguageModel> {
    std::size_t operator()(const quillotte::CustomLanguageModel& m) const noexcept {
        quillotte::Hasher h;
        h.combineHash(std::filesystem::hash_value(m.compiledModelURL));
        h.combine(m.compiledVocabularyURL.has_value());
        if (m.compiledVocabularyURL) h.combineHash(std::filesystem::hash_value(*m.compiledVocabularyURL));
        h.combine(m.weight.has_value());
        if (m.weight) h.combine(*m.weight);
        return h.finalize();
    }
};
