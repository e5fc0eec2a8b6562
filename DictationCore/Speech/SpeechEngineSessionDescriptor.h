#pragma once

#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Support/Hasher.h"

#include <functional>
#include <string>
#include <vector>

namespace quillotte {

// What the current or last transcription of an engine actually ran with.
struct SpeechEngineSessionDescriptor {
    std::string engineIdentifier;
    // May be empty.
    std::string modelBuild;
    std::string locale;
    // Names of the options the engine really applied, in the engine's order.
    std::vector<std::string> appliedOptions;

    friend bool operator==(const SpeechEngineSessionDescriptor& a, const SpeechEngineSessionDescriptor& b) {
        return canonicallyEqual(a.engineIdentifier, b.engineIdentifier) && canonicallyEqual(a.modelBuild, b.modelBuild) &&
               canonicallyEqual(a.locale, b.locale) && canonicallyEqualList(a.appliedOptions, b.appliedOptions);
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::SpeechEngineSessionDescriptor> {
    std::size_t operator()(const quillotte::SpeechEngineSessionDescriptor& d) const noexcept {
        quillotte::Hasher h;
        h.combineHash(quillotte::canonicalHash(d.engineIdentifier))
            .combineHash(quillotte::canonicalHash(d.modelBuild))
            .combineHash(quillotte::canonicalHash(d.locale))
            .combine(d.appliedOptions.size());
        for (const auto& option : d.appliedOptions) h.combineHash(quillotte::canonicalHash(option));
        return h.finalize();
    }
};
