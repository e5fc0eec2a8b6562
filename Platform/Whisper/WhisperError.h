#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string>
#include <string_view>

namespace quillotte::platform {

// Why an operation of the Whisper facility failed.
enum class WhisperError {
    folderMissing,             // the model folder does not exist or is not a folder
    modelFileMissing,          // the folder holds no model file
    downloadIncomplete,        // a download into the folder did not finish
    checksumMismatch,          // a file's size or SHA-256 is not what its listing says
    notAWhisperModel,          // whisper.cpp could not read the model file
    placementUnavailable,      // no device of the asked placement exists on this machine
    voiceActivityModelMissing, // chunking by voice activity needs a voice-activity model in the folder
    tokenizeFailed,
    decodeFailed,
    cancelled,          // the stop token was requested while the work ran
    hubUnreachable,     // the model hub could not be reached or answered with an error
    hubListingInvalid,  // the hub's file listing could not be read
    variantNotListed,   // the hub lists no model file for the variant
    insecureEndpoint,   // the hub endpoint is not HTTPS (plain HTTP is allowed only on the loopback)
    invalidName,        // a repository or variant name that cannot be a folder name
    writeFailed,        // a file or folder could not be written
    runtimeUnavailable, // the whisper.cpp runtime could not be loaded (its module is missing or does not fit)
};

// A failure with a sentence that names what is wrong ("ggml-model.bin is
// 1000 bytes, the download listed 2000").
struct WhisperFailure {
    WhisperError error = WhisperError::decodeFailed;
    std::string detail;

    friend bool operator==(const WhisperFailure&, const WhisperFailure&) = default;
};

inline std::string_view errorDomain(const WhisperFailure&) { return "quillotte.WhisperError"; }
inline long errorCode(const WhisperFailure& f) { return static_cast<long>(f.error); }
inline std::string errorDescription(const WhisperFailure& f) { return f.detail; }

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::WhisperError> {
    using E = quillotte::platform::WhisperError;
    static constexpr std::array entries{
        EnumEntry{E::folderMissing, "folderMissing"},
        EnumEntry{E::modelFileMissing, "modelFileMissing"},
        EnumEntry{E::downloadIncomplete, "downloadIncomplete"},
        EnumEntry{E::checksumMismatch, "checksumMismatch"},
        EnumEntry{E::notAWhisperModel, "notAWhisperModel"},
        EnumEntry{E::placementUnavailable, "placementUnavailable"},
        EnumEntry{E::voiceActivityModelMissing, "voiceActivityModelMissing"},
        EnumEntry{E::tokenizeFailed, "tokenizeFailed"},
        EnumEntry{E::decodeFailed, "decodeFailed"},
        EnumEntry{E::cancelled, "cancelled"},
        EnumEntry{E::hubUnreachable, "hubUnreachable"},
        EnumEntry{E::hubListingInvalid, "hubListingInvalid"},
        EnumEntry{E::variantNotListed, "variantNotListed"},
        EnumEntry{E::insecureEndpoint, "insecureEndpoint"},
        EnumEntry{E::invalidName, "invalidName"},
        EnumEntry{E::writeFailed, "writeFailed"},
        EnumEntry{E::runtimeUnavailable, "runtimeUnavailable"},
    };
};
