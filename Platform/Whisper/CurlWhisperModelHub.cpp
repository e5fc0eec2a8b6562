/*
 * Lists and downloads ggml model files from a model hub over HTTP with libcurl. The hub is built
 * only after its names and endpoint pass the checks, and plain HTTP is accepted for loopback hosts
 * alone. A download first reads the listing for the file's size and SHA-256, then fetches into a
 * partial file that later tries and later calls resume, and gives the file its final name only
 * once size and digest match. Both kinds of request run through one perform function, with a
 * Transfer carrying state to curl's callbacks on the calling thread. A stop token cancels either.
 */
#include "Platform/Whisper/CurlWhisperModelHub.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Whisper/WhisperModelFolder.h"

#include "DictationCore/Support/JsonNumbers.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <mutex>
#include <optional>

namespace quillotte::platform {

namespace fs = std::filesystem;

namespace {

// The global set-up must not run twice at the same time, and hubs may be created and used from
// several threads; call_once covers both callers.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WhisperFailure failure(WhisperError error, std::string detail) { return WhisperFailure{error, std::move(detail)}; }

bool isLoopbackHost(std::string host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "::1") return true;
    unsigned a, b, c, d;
    char tail;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4 && a == 127 && b < 256 && c < 256 &&
           d < 256;
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// What one request shares with its callbacks. Either body is set, for a listing, or file and out
// are, for a download. A new one is made for each try, so the counters start from zero.
struct Transfer {
    std::stop_token stop;
    // Listing: the body goes here.
    std::string* body = nullptr;
    // Download: appended to the file from `offset` on.
    fs::path file;
    // onBody may close this and open the file anew, so the caller must close whatever is here
    // after perform, not the handle it opened.
    std::FILE* out = nullptr;
    std::int64_t offset = 0;
    // Expected size of the whole file; progress is reported only when this is above 0.
    std::int64_t total = 0;
    // Bytes written by this request alone, without those already in the file at offset.
    std::int64_t received = 0;
    const WhisperModelHub::Progress* progress = nullptr;
    CURL* easy = nullptr;
    // The HTTP status, or 0 while none has been read.
    long status = 0;
    // Tells a disk failure from a network one, as curl's result code alone would not say what went
    // wrong with the file.
    bool writeFailed = false;
};

// Takes the body piece by piece. The status is read at the first piece, because it decides whether
// the bytes are content, the rest of a file or an error page.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t.status == 0) {
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.status);
        // A server that ignores the range sends the whole file again.
        if (t.out && t.status == 200 && t.offset > 0) {
            std::fclose(t.out);
            t.out = std::fopen(t.file.c_str(), "wb");
            t.offset = 0;
        }
    }
    if (t.status < 200 || t.status >= 300) return bytes; // an error page: read and dropped
    if (t.body) {
        t.body->append(data, bytes);
        return bytes;
    }
    if (!t.out || std::fwrite(data, 1, bytes, t.out) != bytes) {
        t.writeFailed = true;
        // Returning fewer bytes than were given makes curl end the transfer with an error.
        return 0;
    }
    // Earlier bytes count towards progress: an offset of 400 plus 100 received out of 1000 reports
    // 0.5. The cap at 1.0 holds when the server sends more than was listed.
    t.received += std::int64_t(bytes);
    if (t.progress && *t.progress && t.total > 0)
        (*t.progress)(std::min(1.0, double(t.offset + t.received) / double(t.total)));
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK, which listing and download
    // report as cancelled.
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

// Runs one blocking GET. The handle lives only for this call, so transfer.easy must not be used
// after it returns. The result speaks for the transport alone: an HTTP error page still gives
// CURLE_OK, and callers have to look at transfer.status as well.
CURLcode perform(const std::string& url, bool allowPlainHttp, Transfer& transfer) {
    initialiseCurl();
    Easy easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy) return CURLE_FAILED_INIT;
    transfer.easy = easy.get();
    CURL* e = easy.get();
    // Redirects get the same list as the first request, so an HTTPS hub elsewhere cannot send the
    // client on to plain HTTP.
    const char* protocols = allowPlainHttp ? "http,https" : "https";
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for timeouts, which would not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "quillotte");
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 30L);
    // There is no limit on the total time, as models are large. A transfer is given up only after
    // 60 seconds below 1 byte a second.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &transfer);
    // Curl calls the progress function only with NOPROGRESS off, and cancelling depends on that
    // function.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &transfer);
    // A range rather than a resume: a server that answers the whole file
    // with 200 is then taken as it is.
    const std::string range = std::to_string(transfer.offset) + "-";
    if (transfer.offset > 0) curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());
    const CURLcode code = curl_easy_perform(e);
    // An answer without a body never reaches onBody, so its status is fetched here.
    if (transfer.status == 0) curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &transfer.status);
    return code;
}

// -1 when the size cannot be read, a missing file included, which keeps that apart from an empty
// file. Callers that use it as an offset raise it to 0.
std::int64_t fileSize(const fs::path& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : std::int64_t(size);
}

} // namespace

// Names checked here become both URL segments and folder names. With no slash and no leading dot,
// neither ".." nor a nested path gets through: "large-v3" passes, "../x" does not.
bool CurlWhisperModelHub::isPlainName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

// Checks the settings before a hub exists, so the other methods can put repository, revision and
// endpoint into URLs and paths without looking at them again.
tl::expected<std::unique_ptr<CurlWhisperModelHub>, WhisperFailure> CurlWhisperModelHub::create(Settings settings) {
    const auto slash = settings.repository.find('/');
    // Exactly one slash is allowed: "a/b/c" splits into "a" and "b/c", and the second part fails
    // the name check.
    if (slash == std::string::npos || !isPlainName(settings.repository.substr(0, slash)) ||
        !isPlainName(settings.repository.substr(slash + 1)) || !isPlainName(settings.revision))
        return tl::unexpected(
            failure(WhisperError::invalidName,
                    fmt::format("\"{}\" at \"{}\" is not a repository name", settings.repository, settings.revision)));
    initialiseCurl();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    char* scheme = nullptr;
    char* host = nullptr;
    // Curl's own parser takes the endpoint apart, so the host judged here is read the way the
    // later request reads it. An endpoint without a scheme is refused at this point.
    if (!url || curl_url_set(url.get(), CURLUPART_URL, settings.endpoint.c_str(), 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK)
        return tl::unexpected(
            failure(WhisperError::insecureEndpoint, fmt::format("\"{}\" is not a URL", settings.endpoint)));
    const std::string schemeText = scheme;
    const bool loopback = isLoopbackHost(host);
    curl_free(scheme);
    curl_free(host);
    if (schemeText != "https" && !(schemeText == "http" && loopback))
        return tl::unexpected(failure(WhisperError::insecureEndpoint,
                                      fmt::format("the model hub {} is not reached over HTTPS", settings.endpoint)));
    while (!settings.endpoint.empty() && settings.endpoint.back() == '/') settings.endpoint.pop_back();
    return std::unique_ptr<CurlWhisperModelHub>(new CurlWhisperModelHub(std::move(settings), loopback));
}

// Fetches the file list for the configured revision. Cancelling, transport errors and any status
// but 200 each end here, before the body is parsed.
tl::expected<std::vector<CurlWhisperModelHub::ListedFile>, WhisperFailure>
CurlWhisperModelHub::listing(std::stop_token stop) const {
    const std::string url =
        fmt::format("{}/api/models/{}/tree/{}", settings_.endpoint, settings_.repository, settings_.revision);
    std::string body;
    Transfer transfer;
    transfer.stop = stop;
    transfer.body = &body;
    const CURLcode code = perform(url, loopback_, transfer);
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return tl::unexpected(failure(WhisperError::cancelled, "the listing was cancelled"));
    if (code != CURLE_OK)
        return tl::unexpected(
            failure(WhisperError::hubUnreachable, fmt::format("{}: {}", url, curl_easy_strerror(code))));
    if (transfer.status != 200)
        return tl::unexpected(
            failure(WhisperError::hubUnreachable, fmt::format("{} answered {}", url, transfer.status)));
    auto files = parseListing(body);
    if (!files)
        return tl::unexpected(failure(WhisperError::hubListingInvalid,
                                      fmt::format("the listing at {} was refused: {}", url, files.error())));
    return std::move(*files);
}

// Strict on purpose of a clear answer: one malformed entry refuses the whole listing, and the
// message names its index and field. Entries that are not files are checked too, then left out.
tl::expected<std::vector<CurlWhisperModelHub::ListedFile>, std::string>
CurlWhisperModelHub::parseListing(std::string_view body) {
    // With exceptions turned off, bad JSON comes back as a discarded value.
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_array()) return tl::unexpected(std::string("it is not a JSON list"));
    std::vector<ListedFile> files;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& entry = json[i];
        const auto refused = [i](std::string_view field, std::string_view why) {
            return tl::unexpected(fmt::format("entry {}: {} {}", i, field, why));
        };
        if (!entry.is_object()) return refused("the entry", "is not an object");
        const auto text = [&](const nlohmann::json& object, const char* key) -> const std::string* {
            const auto it = object.find(key);
            return it != object.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
        };
        // Present and not null: a whole number of bytes, or the answer is refused.
        const auto size = [](const nlohmann::json& object,
                             const char* key) -> std::optional<std::optional<std::int64_t>> {
            const auto it = object.find(key);
            if (it == object.end() || it->is_null()) return std::optional<std::int64_t>{};
            auto n = JsonNumbers::integer(*it, 0);
            if (!n) return std::nullopt;
            return n;
        };
        const std::string* type = text(entry, "type");
        if (!type) return refused("\"type\"", "is missing or not text");
        const std::string* path = text(entry, "path");
        if (!path) return refused("\"path\"", "is missing or not text");
        const auto plainSize = size(entry, "size");
        if (!plainSize) return refused("\"size\"", "is not a whole number of bytes");
        ListedFile file{*path, 0, ""};
        if (const auto lfs = entry.find("lfs"); lfs != entry.end() && !lfs->is_null()) {
            if (!lfs->is_object()) return refused("\"lfs\"", "is not an object");
            if (const auto oid = lfs->find("oid"); oid != lfs->end() && !oid->is_null()) {
                if (!oid->is_string()) return refused("\"lfs.oid\"", "is not text");
                file.sha256 = oid->get<std::string>();
            }
            const auto lfsSize = size(*lfs, "size");
            if (!lfsSize) return refused("\"lfs.size\"", "is not a whole number of bytes");
            // The LFS size wins over the entry's own, which steps in only when this one is missing
            // or 0. A size of 134 beside an lfs.size of 1500 gives 1500.
            file.size = lfsSize->value_or(0);
        }
        if (file.size == 0) file.size = plainSize->value_or(0);
        if (*type == "file") files.push_back(std::move(file));
    }
    return files;
}

// Turns the listing into variant names. When the listing fails, the error is not passed on: the
// caller gets the default variant and two empty lists.
WhisperModelSupport CurlWhisperModelHub::modelSupport(std::stop_token stop) {
    WhisperModelSupport support{settings_.defaultVariant, {}, {}};
    auto files = listing(stop);
    if (!files) return support;
    for (const auto& file : *files) {
        if (!file.path.starts_with("ggml-") || !file.path.ends_with(".bin")) continue;
        // Cuts the 5 characters of "ggml-" and the 4 of ".bin": "ggml-base.bin" has 13, so 4 are
        // kept, "base". A bare "ggml-.bin" leaves an empty name, which isPlainName refuses.
        const std::string variant = file.path.substr(5, file.path.size() - 9);
        if (!isPlainName(variant)) continue;
        support.supported.push_back(variant);
        // A variant that is too large stands in both lists, supported and disabled.
        if (file.size > settings_.largestModelBytes) support.disabled.push_back(variant);
    }
    return support;
}

// Returns the folder that holds the model and its manifest. The listing is fetched on each call,
// even when the model is already here, because the size and digest to compare with come from it.
tl::expected<fs::path, WhisperFailure> CurlWhisperModelHub::download(const std::string& variant,
                                                                     const fs::path& downloadBase,
                                                                     const Progress& progress, std::stop_token stop) {
    if (!isPlainName(variant))
        return tl::unexpected(failure(WhisperError::invalidName, fmt::format("\"{}\" is not a variant name", variant)));
    auto files = listing(stop);
    if (!files) return tl::unexpected(files.error());
    const std::string source = "ggml-" + variant + ".bin";
    const ListedFile* listed = nullptr;
    for (const auto& f : *files)
        if (f.path == source) listed = &f;
    if (!listed)
        return tl::unexpected(
            failure(WhisperError::variantNotListed, fmt::format("{} lists no {}", settings_.repository, source)));
    // Both values are needed later: the size drives the resume loop and the digest the final
    // check. A SHA-256 in hex is 64 characters long.
    if (listed->sha256.size() != 64 || listed->size <= 0)
        return tl::unexpected(failure(WhisperError::hubListingInvalid,
                                      fmt::format("the listing gives no size and SHA-256 for {}", source)));

    const fs::path folder = downloadBase / "models" / settings_.repository / variant;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return tl::unexpected(
            failure(WhisperError::writeFailed, fmt::format("cannot create {}: {}", folder.string(), ec.message())));

    // Built before anything is fetched, as it serves twice: to recognise an intact earlier
    // download and to be written beside the new one.
    const WhisperModelManifest manifest{
        settings_.repository,
        settings_.revision,
        variant,
        {{std::string(WhisperModelFolder::modelFileName), source, listed->size, listed->sha256}}};
    // Already here and intact: nothing to fetch.
    if (auto present = WhisperModelFolder::readManifest(folder);
        present && *present && **present == manifest && WhisperModelFolder::verify(folder)) {
        if (progress) progress(1.0);
        return folder;
    }

    const fs::path target = folder / WhisperModelFolder::modelFileName;
    const fs::path part =
        folder / (std::string(WhisperModelFolder::modelFileName) + std::string(WhisperModelFolder::partialSuffix));
    // A part longer than the listed file cannot be its beginning. One of exactly the listed size
    // skips the loop and goes straight to the checks.
    if (fileSize(part) > listed->size) fs::remove(part, ec);
    const std::string url =
        fmt::format("{}/{}/resolve/{}/{}", settings_.endpoint, settings_.repository, settings_.revision, source);

    // A connection that breaks off is taken up again where it ended, a few times.
    for (int attempt = 0; fileSize(part) < listed->size; ++attempt) {
        Transfer transfer;
        transfer.stop = stop;
        transfer.file = part;
        transfer.offset = std::max<std::int64_t>(0, fileSize(part));
        transfer.total = listed->size;
        transfer.progress = &progress;
        // Append mode creates a missing part and keeps the bytes an existing one has.
        transfer.out = std::fopen(part.c_str(), "ab");
        if (!transfer.out)
            return tl::unexpected(failure(WhisperError::writeFailed, fmt::format("cannot write {}", part.string())));
        const CURLcode code = perform(url, loopback_, transfer);
        // Closed before anything else is looked at: closing flushes the last bytes, which fileSize
        // below has to see, and can itself report a write error. The handle is null when onBody
        // could not reopen the file, and that counts as a write failure too.
        const bool closed = transfer.out && std::fclose(transfer.out) == 0;
        // The part stays on disk, so a cancelled download is resumed by the next call.
        if (code == CURLE_ABORTED_BY_CALLBACK)
            return tl::unexpected(failure(WhisperError::cancelled, "the download was cancelled"));
        if (transfer.writeFailed || !closed)
            return tl::unexpected(failure(WhisperError::writeFailed, fmt::format("cannot write {}", part.string())));
        // 416 means the server has nothing from the offset on. It is let through, and since its
        // body is not written, the loop ends at the check for zero bytes received.
        if (transfer.status >= 300 && transfer.status != 416)
            return tl::unexpected(
                failure(WhisperError::hubUnreachable, fmt::format("{} answered {}", url, transfer.status)));
        // Tries 0 to 2 may fail in transport and go on; a failure from the fourth try on is final.
        // The part is kept for a later call.
        if (code != CURLE_OK && attempt >= 3)
            return tl::unexpected(failure(WhisperError::hubUnreachable,
                                          fmt::format("{}: {} after {} of {} bytes", url, curl_easy_strerror(code),
                                                      std::max<std::int64_t>(0, fileSize(part)), listed->size)));
        // A complete answer that added nothing would repeat forever, so the size check below gets
        // to report it.
        if (code == CURLE_OK && fileSize(part) < listed->size && transfer.received == 0) break;
    }

    const std::int64_t size = fileSize(part);
    if (size != listed->size) {
        // Removed so that the next call starts afresh instead of resuming from bytes that led to a
        // wrong size.
        fs::remove(part, ec);
        return tl::unexpected(
            failure(size < listed->size ? WhisperError::downloadIncomplete : WhisperError::checksumMismatch,
                    fmt::format("{} came as {} bytes, the listing says {}", source, size, listed->size)));
    }
    // The size alone does not show damage, or a part begun from a different file of the same name;
    // hashing the whole file does, resumed pieces included.
    const auto digest = sha256HexOfFile(part);
    if (!digest || *digest != listed->sha256) {
        fs::remove(part, ec);
        return tl::unexpected(failure(WhisperError::checksumMismatch,
                                      fmt::format("{} is damaged: its SHA-256 is {}, the listing says {}", source,
                                                  digest.value_or("unreadable"), listed->sha256)));
    }
    // The old manifest goes first, so it never describes the new model. The rename comes last and
    // replaces any earlier model in one step, both names being in the same folder. If writing the
    // manifest or renaming fails, the full part remains and the next call need not fetch it again.
    fs::remove(folder / WhisperModelFolder::manifestFileName, ec);
    if (auto written = WhisperModelFolder::writeManifest(folder, manifest); !written)
        return tl::unexpected(written.error());
    fs::rename(part, target, ec);
    if (ec)
        return tl::unexpected(failure(WhisperError::writeFailed,
                                      fmt::format("cannot put {} in place: {}", target.string(), ec.message())));
    // Covers a run that received nothing because the part was already complete. onBody may have
    // reported 1.0 before the checks, so only the returned folder means success.
    if (progress) progress(1.0);
    return folder;
}

} // namespace quillotte::platform
