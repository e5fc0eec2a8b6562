/*
 * Loads the GGUF file once, turns its chat template into three fixed pieces and tokenizes messages
 * between them. ensureLoaded fills the model, vocabulary and template fields under a mutex and
 * publishes them by setting loaded_ last, so readers must see isLoaded before using any of them. A
 * conversation is instructionTokens followed by promptTokens, which lets sessions evaluate the
 * first part ahead of the prompt. A second mutex guards the one context passed from an ended
 * session to the next.
 */
#include "Platform/LanguageModel/LlamaModelState.h"

#include "Platform/Log/Logger.h"

#include <llama.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

namespace quillotte::platform {
namespace {

// llama.cpp and ggml log through one global callback; their lines go to our
// log at debug level, and the first error of the calling thread since it was
// cleared (the most specific one) is kept as the reason a load failed.
thread_local std::string firstLlamaError;

// "gguf_init_from_reader: failed to read magic" -> "failed to read magic".
std::string withoutFunctionName(std::string line) {
    const std::size_t colon = line.find(": ");
    // The prefix is removed when no space comes before the colon, as in a function name. A line
    // like "cannot open file: reason" stays whole, since its first space precedes the colon.
    if (colon != std::string::npos && line.find(' ') > colon) line.erase(0, colon + 2);
    return line;
}

void logFromLlama(ggml_log_level level, const char* text, void*) {
    static const Logger log("LanguageModel");
    std::string line(text ? text : "");
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty()) return;
    // Later errors tend to be general consequences of the first, so they do not replace it.
    if (level == GGML_LOG_LEVEL_ERROR && firstLlamaError.empty()) firstLlamaError = withoutFunctionName(line);
    log.debug("llama.cpp: %{public}s", line);
}

// The log callback and the backend belong to the whole process, so they are set up once however
// many states are made. The callback goes first so that the backend's own start-up lines reach the
// log too.
void initialiseLlama() {
    static std::once_flag once;
    std::call_once(once, [] {
        llama_log_set(&logFromLlama, nullptr);
        llama_backend_init();
    });
}

int defaultThreads() {
    // hardware_concurrency may return 0 when the count is unknown. That becomes 1, and the clamp
    // keeps the result at least 1: 1 core gives 1 thread, 6 give 3 and 16 give 4.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp(cores / 2, 1u, 4u));
}

// A hex escape takes in every hex digit that follows, and S and U are none, so it ends where
// intended. A marker word starting with A to F would be swallowed into the escape.
constexpr std::string_view systemSentinel = "\x1FSYSTEM\x1F";
constexpr std::string_view userSentinel = "\x1FUSER\x1F";

std::atomic<std::int64_t> statesAlive{0};

// Renders one system and one user message, with the opening of the answer appended. A template
// llama.cpp does not support gives a negative size and so nullopt.
std::optional<std::string> rendered(const char* chatTemplate) {
    const std::string system(systemSentinel);
    const std::string user(userSentinel);
    const llama_chat_message messages[] = {{"system", system.c_str()}, {"user", user.c_str()}};
    std::vector<char> buffer(1024);
    int32_t size = llama_chat_apply_template(chatTemplate, messages, 2, true, buffer.data(),
                                             static_cast<int32_t>(buffer.size()));
    if (size < 0) return std::nullopt;
    // The returned size is the full length needed, even when the buffer was too small: 1500
    // against 1024 means a second pass with 1500 bytes.
    if (static_cast<std::size_t>(size) > buffer.size()) {
        buffer.resize(static_cast<std::size_t>(size));
        size = llama_chat_apply_template(chatTemplate, messages, 2, true, buffer.data(), size);
        if (size < 0) return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

} // namespace

LlamaModelState::AliveCount::AliveCount() { statesAlive.fetch_add(1); }
LlamaModelState::AliveCount::~AliveCount() { statesAlive.fetch_sub(1); }
std::int64_t LlamaModelState::alive() { return statesAlive.load(); }

void LlamaModelState::Deleter::operator()(llama_model* model) const { llama_model_free(model); }

LlamaModelState::LlamaModelState(LlamaLanguageModel::Options options)
    : options_(std::move(options)), threads_(options_.threads > 0 ? options_.threads : defaultThreads()) {
    initialiseLlama();
}

LlamaModelState::~LlamaModelState() = default;

// Before loading, the configured size is all that is known. Afterwards a setting of 4096 with a
// model trained on 2048 gives 2048.
std::int64_t LlamaModelState::contextSize() const {
    if (!isLoaded() || trainedContext_ <= 0) return options_.contextSize;
    return std::min(options_.contextSize, trainedContext_);
}

LanguageModelAvailability LlamaModelState::ensureLoaded() {
    if (isLoaded()) return LanguageModelAvailability::available();
    std::lock_guard lock(loadMutex_);
    // Another thread may have finished loading while this one waited for the mutex.
    if (isLoaded()) return LanguageModelAvailability::available();
    using R = LanguageModelUnavailableReason;
    if (!options_.modelFile)
        return LanguageModelAvailability::unavailable(R::modelNotReady, "no language model file is configured");
    const std::filesystem::path& file = *options_.modelFile;
    std::error_code error;
    const bool exists = std::filesystem::is_regular_file(file, error);
    if (!exists)
        return LanguageModelAvailability::unavailable(R::modelNotReady, "no language model at " + file.string());
    // Size and modification time stand for the file's identity. While both match the last failure,
    // the stored reason is returned without reading the file again.
    const FileStamp stamp{std::filesystem::file_size(file, error),
                          std::filesystem::last_write_time(file, error).time_since_epoch().count()};
    if (failedStamp_ && *failedStamp_ == stamp) return LanguageModelAvailability::unavailable(R::other, failure_);

    // The error slot is per thread and may hold a line from earlier work, which would otherwise be
    // given as the reason for this load.
    firstLlamaError.clear();
    llama_model_params params = llama_model_default_params();
    params.n_gpu_layers = 0;
    std::unique_ptr<llama_model, Deleter> loaded(llama_model_load_from_file(file.c_str(), params));
    std::string problem;
    if (!loaded) {
        problem = firstLlamaError.empty() ? "llama.cpp could not read it" : firstLlamaError;
    } else if (!llama_model_has_decoder(loaded.get()) || llama_model_has_encoder(loaded.get())) {
        problem = "it is not a text generation model";
    } else if (llama_vocab_n_tokens(llama_model_get_vocab(loaded.get())) <= 0) {
        problem = "it has no vocabulary";
    }
    if (!problem.empty()) {
        failedStamp_ = stamp;
        failure_ = "cannot load " + file.string() + " as a language model: " + problem;
        return LanguageModelAvailability::unavailable(R::other, failure_);
    }
    model_ = std::move(loaded);
    vocab_ = llama_model_get_vocab(model_.get());
    trainedContext_ = llama_model_n_ctx_train(model_.get());
    addsBos_ = llama_vocab_get_add_bos(vocab_);
    // Needs model_ and vocab_, and may change addsBos_, so it runs after those are set and before
    // loaded_ is published.
    prepareTemplate();
    failedStamp_.reset();
    // The release store pairs with the acquire load in isLoaded: a thread that reads true also
    // sees the fields written above without taking the mutex.
    loaded_.store(true, std::memory_order_release);
    return LanguageModelAvailability::available();
}

std::unique_ptr<LlamaEvaluationContext> LlamaModelState::takeSpareContext() {
    std::lock_guard lock(spareMutex_);
    // Moving out leaves spare_ null, so two sessions starting together cannot get the same
    // context; the second makes its own.
    return std::move(spare_);
}

void LlamaModelState::keepSpareContext(std::unique_ptr<LlamaEvaluationContext> context) {
    std::lock_guard lock(spareMutex_);
    // A newer context replaces and frees the older one. When spares are turned off, the argument
    // is freed on return.
    if (keepsSpare_) spare_ = std::move(context);
}

void LlamaModelState::keepNoSpareContext() {
    std::lock_guard lock(spareMutex_);
    // The flag also covers sessions still running, whose contexts come back later. Nothing sets it
    // to true again.
    keepsSpare_ = false;
    spare_.reset();
}

void LlamaModelState::prepareTemplate() {
    // The template is rendered with sentinels in place of the two messages
    // and cut at them, so the messages themselves are never read as markup.
    std::optional<std::string> text = rendered(llama_model_chat_template(model_.get(), nullptr));
    std::size_t system = text ? text->find(systemSentinel) : std::string::npos;
    std::size_t user = text ? text->find(userSentinel) : std::string::npos;
    // Falls back when the template cannot be rendered, omits a message or puts the user first. The
    // cuts below need the system marker before the user marker, or the unsigned length would wrap
    // around.
    if (system == std::string::npos || user == std::string::npos || user < system) {
        text = rendered(nullptr); // ChatML
        system = text->find(systemSentinel);
        user = text->find(userSentinel);
    }
    opening_ = text->substr(0, system);
    // The markers are 8 and 6 characters long. With the system marker at 10 and the user marker at
    // 30, opening_ is the first 10 characters, between_ the 12 from position 18, and
    // answerOpening_ all from 36.
    between_ = text->substr(system + systemSentinel.size(), user - system - systemSentinel.size());
    answerOpening_ = text->substr(user + userSentinel.size());
    const std::vector<Token> start = tokenize(opening_, true);
    // A template that writes the BOS token itself must not get a second one from
    // instructionTokens.
    if (!start.empty() && start.front() == llama_vocab_bos(vocab_)) addsBos_ = false;
}

// With special set, control markers in the text become control tokens, which is meant for the
// template pieces. Messages are passed with false, so the same characters in them stay ordinary
// text. BOS is not added here in either case.
std::vector<LlamaModelState::Token> LlamaModelState::tokenize(std::string_view text, bool special) const {
    if (text.empty()) return {};
    // The text's byte length plus a little room is normally enough for its tokens. If not,
    // llama_tokenize returns the negated count: -12 resizes to 12 and runs again.
    std::vector<llama_token> tokens(text.size() + 4);
    int32_t count = llama_tokenize(vocab_, text.data(), static_cast<int32_t>(text.size()), tokens.data(),
                                   static_cast<int32_t>(tokens.size()), false, special);
    if (count < 0) {
        tokens.resize(static_cast<std::size_t>(-count));
        count = llama_tokenize(vocab_, text.data(), static_cast<int32_t>(text.size()), tokens.data(),
                               static_cast<int32_t>(tokens.size()), false, special);
    }
    // Trims to the tokens written; a second negative result yields an empty list.
    tokens.resize(static_cast<std::size_t>(std::max(count, 0)));
    return tokens;
}

std::vector<LlamaModelState::Token> LlamaModelState::instructionTokens(std::string_view instructions) const {
    std::vector<Token> tokens;
    if (addsBos_) tokens.push_back(llama_vocab_bos(vocab_));
    for (Token t : tokenize(opening_, true)) tokens.push_back(t);
    // Each part is tokenized separately, so a token cannot span the border between template and
    // message, and the prefix stays the same whatever prompt follows.
    for (Token t : tokenize(instructions, false)) tokens.push_back(t);
    return tokens;
}

// Starts with the template text that closes the instructions and ends with the opening of the
// answer, so the next token the model predicts is the first of its reply.
std::vector<LlamaModelState::Token> LlamaModelState::promptTokens(std::string_view prompt) const {
    std::vector<Token> tokens = tokenize(between_, true);
    for (Token t : tokenize(prompt, false)) tokens.push_back(t);
    for (Token t : tokenize(answerOpening_, true)) tokens.push_back(t);
    return tokens;
}

} // namespace quillotte::platform
