#pragma once

#include "Platform/Whisper/WhisperError.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace quillotte::platform {

// What the model hub offers this machine: the variant to use when nothing
// better fits, the variants it lists and those too large to run here.
struct WhisperModelSupport {
    std::string defaultVariant;
    std::vector<std::string> supported;
    std::vector<std::string> disabled;

    friend bool operator==(const WhisperModelSupport&, const WhisperModelSupport&) = default;
};

// The model hub: listing and download of Whisper model variants. Calls
// block; run them off the executors.
class WhisperModelHub {
public:
    using Progress = std::function<void(double fractionCompleted)>;

    virtual ~WhisperModelHub() = default;

    // The repository's owner and name, two path components ("owner/name").
    virtual std::string repository() const = 0;

    // Never fails: when the listing cannot be had, the answer is the default
    // variant alone.
    virtual WhisperModelSupport modelSupport(std::stop_token stop) = 0;

    // Downloads the variant into downloadBase/models/<repository>/<variant>
    // and returns that folder. Resumes a download cut short before; checks
    // every file's size and SHA-256 against the hub's listing before it is
    // put in place, and writes the folder's manifest last. Progress hears
    // the fraction of the bytes done, from the downloading thread. Errors:
    // hubUnreachable, hubListingInvalid, variantNotListed, checksumMismatch
    // (the damaged file is removed, so the next try starts afresh),
    // insecureEndpoint, invalidName, writeFailed, cancelled (what was fetched
    // stays for the next try).
    [[nodiscard]] virtual tl::expected<std::filesystem::path, WhisperFailure> download(
        const std::string& variant, const std::filesystem::path& downloadBase, const Progress& progress,
        std::stop_token stop) = 0;
};

} // namespace quillotte::platform
