#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Support/DecodingError.h"
#include "DictationCore/Text/Normalization.h"

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include <string>
#include <vector>

namespace quillotte {

// One evaluation case of the clean-up engines: a transcript, the clean-up
// expected for it, the writing kind and the dictionary terms in force.
struct CleanupFixture {
    std::string id;
    std::string category;
    AppCategory profile = AppCategory::prose;
    std::string raw;
    std::string expected;
    std::string why;
    std::vector<std::string> dictionaryTerms;

    // Keys in field order: "id", "category", "profile", "raw", "expected",
    // "why", "dictionaryTerms".
    nlohmann::ordered_json encoded() const;
    // Every key is required.
    [[nodiscard]] static tl::expected<CleanupFixture, DecodingError> decode(const nlohmann::ordered_json& json);

    friend bool operator==(const CleanupFixture& a, const CleanupFixture& b);
};

} // namespace quillotte
