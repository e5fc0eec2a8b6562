#pragma once

#include "Platform/Whisper/WhisperModelHub.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// The model hub over HTTPS with libcurl: the repository's file listing
// ("<endpoint>/api/models/<repository>/tree/<revision>", each model file
// with its size and the SHA-256 of its large-file object) and the files
// themselves ("<endpoint>/<repository>/resolve/<revision>/<file>"). A
// variant v is the listed file "ggml-v.bin"; it is stored in the variant's
// folder as WhisperModelFolder::modelFileName. Downloads go to a ".part"
// file first and resume from its length with a range request.
//
// Only HTTPS is spoken, with the system's certificate checks; plain HTTP is
// allowed only to a loopback address (the tests' server). Redirects follow
// the same rule. Repository and variant names must be plain names
// (letters, digits, ".", "_", "-"), so nothing the hub answers can move a
// path out of the download folder.
class CurlWhisperModelHub final : public WhisperModelHub {
public:
    struct Settings {
        std::string endpoint = "https://huggingface.co";
        std::string repository = "ggerganov/whisper.cpp";
        std::string revision = "main";
        std::string defaultVariant = "base.en";
        // Variants whose model file is larger are listed as disabled: they run
        // too slowly on a processor for dictation.
        std::int64_t largestModelBytes = 600'000'000;
    };

    // Errors: insecureEndpoint, invalidName.
    [[nodiscard]] static tl::expected<std::unique_ptr<CurlWhisperModelHub>, WhisperFailure> create(Settings settings);

    std::string repository() const override { return settings_.repository; }
    WhisperModelSupport modelSupport(std::stop_token stop) override;
    tl::expected<std::filesystem::path, WhisperFailure> download(const std::string& variant,
                                                                 const std::filesystem::path& downloadBase,
                                                                 const Progress& progress,
                                                                 std::stop_token stop) override;

    // A plain name: letters, digits, ".", "_", "-", not starting with ".".
    static bool isPlainName(std::string_view name);

    // One file of the listing; size 0 and an empty SHA-256 where the hub
    // gives none.
    struct ListedFile {
        std::string path;
        std::int64_t size = 0;
        std::string sha256;
        friend bool operator==(const ListedFile&, const ListedFile&) = default;
    };
    // The files of a listing's JSON body. Every field is checked: a body that
    // is not a list, an entry that is not an object, a "type" or "path" that
    // is missing or not text, an "lfs" that is not an object, an "oid" that is
    // not text or a size that is not a whole number from 0 to 2^63-1 refuses
    // the whole answer; the error text says which entry and field.
    [[nodiscard]] static tl::expected<std::vector<ListedFile>, std::string> parseListing(std::string_view body);

private:
    explicit CurlWhisperModelHub(Settings settings, bool loopback)
        : settings_(std::move(settings)), loopback_(loopback) {}

    tl::expected<std::vector<ListedFile>, WhisperFailure> listing(std::stop_token stop) const;

    Settings settings_;
    bool loopback_;
};

} // namespace quillotte::platform
