/*
 * Keeps the counts behind one learned rule as plain values. Both recording methods copy the
 * evidence, change the copy and return it, so the caller must store the result for an observation
 * to count. Encoding and decoding use the same three keys, and equal evidence hashes alike.
 */
#include "DictationCore/Personalization/RuleEvidence.h"

#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Support/Hasher.h"

#include <string>
#include <utility>
#include <vector>

namespace quillotte {

RuleEvidence RuleEvidence::recordingOccurrence(bool isNewSession) const {
    RuleEvidence next = *this;
    ++next.occurrences;
    // With 0 sessions the flag is ignored: fresh evidence recorded with false becomes 1 occurrence
    // in 1 session, not 1 in 0.
    if (distinctSessions == 0 || isNewSession) ++next.distinctSessions;
    return next;
}

RuleEvidence RuleEvidence::recordingReversal() const {
    RuleEvidence next = *this;
    ++next.reversals;
    return next;
}

nlohmann::ordered_json RuleEvidence::encoded() const {
    return {{"occurrences", occurrences}, {"distinctSessions", distinctSessions}, {"reversals", reversals}};
}

tl::expected<RuleEvidence, DecodingError> RuleEvidence::decoded(const nlohmann::ordered_json& json) {
    const std::vector<std::string> root;
    RuleEvidence e;
    for (auto [key, field] :
         {std::pair{"occurrences", &e.occurrences}, std::pair{"distinctSessions", &e.distinctSessions},
          std::pair{"reversals", &e.reversals}}) {
        auto value = JsonFields::integer(json, key, root);
        // The first key that fails ends the decoding with its error, and the partly filled value
        // is dropped.
        if (!value) return tl::unexpected(value.error());
        *field = *value;
    }
    return e;
}

} // namespace quillotte

std::size_t std::hash<quillotte::RuleEvidence>::operator()(const quillotte::RuleEvidence& e) const noexcept {
    return quillotte::Hasher().combine(e.occurrences).combine(e.distinctSessions).combine(e.reversals).finalize();
}
