#pragma once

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
        return a.engineIdentifier == b.engineIdentifier && a.modelBuild == b.modelBuild && a.locale == b.locale &&
               a.appliedOptions == b.appliedOptions;
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::SpeechEngineSessionDescriptor> {
    std::size_t operator()(const quillotte::SpeechEngineSessionDescriptor& d) const noexcept {
        quillotte::Hasher h;
        h.combine(d.engineIdentifier).combine(d.modelBuild).combine(d.locale).combine(d.appliedOptions.size());
        for (const auto& option : d.appliedOptions) h.combine(option);
        return h.finalize();
    }
};
