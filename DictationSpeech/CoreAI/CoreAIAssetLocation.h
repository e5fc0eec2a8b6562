/*
 * Describes a located encoder and decoder as a plain value, each with its compute preference, cpu
 * unless set.
 */
#pragma once

#include "DictationSpeech/CoreAI/CoreAIComputePreference.h"

#include "DictationCore/Text/Normalization.h"

#include <filesystem>
#include <string>

namespace quillotte {

// A located, loadable model pair; the asset paths have their symbolic links resolved.
struct CoreAIAssetLocation {
    std::string variant;
    std::filesystem::path encoder;
    std::filesystem::path decoder;
    CoreAIComputePreference encoderCompute = CoreAIComputePreference::cpu;
    CoreAIComputePreference decoderCompute = CoreAIComputePreference::cpu;

    friend bool operator==(const CoreAIAssetLocation& a, const CoreAIAssetLocation& b) {
        // Paths compare element by element without touching the disk, so two spellings of one file
        // are equal only once their links are resolved.
        return canonicallyEqual(a.variant, b.variant) && a.encoder == b.encoder && a.decoder == b.decoder &&
               a.encoderCompute == b.encoderCompute && a.decoderCompute == b.decoderCompute;
    }
};

} // namespace quillotte
