/*
 * Builds small llama-architecture GGUF files, either with an output layer that chains one token to
 * the next or with random weights that keep control tokens from winning. Both writers start from
 * the same base vocabulary, add their own tokens, and describe each tensor by shape and a fill
 * function. The values of most tensors are made only while the file is being written, one tensor
 * at a time. The token order and the list of tensors are therefore contracts: ids are positions in
 * the vocabulary, and data must follow the order of the metadata.
 */
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"

#include <ggml.h>
#include <gguf.h>

#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace quillotte::testing {
namespace {

enum TokenType : std::int32_t { normal = 1, unknown = 2, control = 3, byte = 6 };

// `tokens`, `scores` and `types` are parallel arrays indexed by token id, and `ids` is the reverse
// lookup; adding through `add` keeps the four in step.
struct Vocabulary {
    std::vector<std::string> tokens;
    std::vector<float> scores;
    std::vector<std::int32_t> types;
    std::unordered_map<std::string, std::int32_t> ids;

    // A text that is already present returns its old id and keeps its old type, so an answer piece
    // such as "a" reuses the base token.
    std::int32_t add(std::string text, TokenType type) {
        if (auto found = ids.find(text); found != ids.end()) return found->second;
        const auto id = static_cast<std::int32_t>(tokens.size());
        // The score is the length in bytes. SentencePiece-style tokenizing merges the highest
        // score first, so longer tokens win over their parts.
        scores.push_back(static_cast<float>(text.size()));
        types.push_back(type);
        ids.emplace(text, id);
        tokens.push_back(std::move(text));
        return id;
    }
};

// Must match the position of "</s>" in baseVocabulary, where it is the third token added.
constexpr std::int32_t eosId = 2;
const std::string spaceMark = "\u2581";

// The vocabulary every generated model has: specials, bytes, printable
// characters and the chat words.
Vocabulary baseVocabulary() {
    // The order fixes the ids: the specials take 0 to 4, the bytes 5 to 260, the space mark 261
    // and the line break 262. The unknown, begin and end ids in the metadata rely on it.
    Vocabulary v;
    v.add("<unk>", unknown);
    v.add("<s>", control);
    v.add("</s>", control);
    v.add("<|im_start|>", control);
    v.add("<|im_end|>", control);
    for (int b = 0; b < 256; ++b) v.add(fmt::format("<0x{:02X}>", b), byte);
    v.add(spaceMark, normal);
    // A token of its own besides the byte token <0x0A>; writeScripted looks this one up as the
    // trigger of the answer.
    v.add("\n", normal);
    for (char c = 0x21; c < 0x7F; ++c) v.add(std::string(1, c), normal);
    for (const char* word : {"system", "user", "assistant"}) v.add(word, normal);
    return v;
}

std::string escaped(std::string_view piece) {
    std::string out;
    for (char c : piece) {
        if (c == ' ') {
            out += spaceMark;
        } else {
            out += c;
        }
    }
    return out;
}

// `type` must be F16 or F32, as writeModel stores everything but F16 as 32-bit floats. `fill`
// receives ne0 * ne1 zeros and must keep that size, since the data length is taken from the
// vector.
struct Tensor {
    std::string name;
    ggml_type type;
    std::int64_t ne0;
    std::int64_t ne1; // 1 for vectors
    // Fills the row-major values (ne1 rows of ne0).
    std::function<void(std::vector<float>&)> fill;
};

void setCommonKeys(gguf_context* g, const GeneratedModelShape& s, const Vocabulary& v) {
    gguf_set_val_str(g, "general.architecture", "llama");
    gguf_set_val_str(g, "general.name", "quillotte generated test model");
    gguf_set_val_u32(g, "general.alignment", GGUF_DEFAULT_ALIGNMENT);
    gguf_set_val_u32(g, "llama.context_length", static_cast<std::uint32_t>(s.contextLength));
    gguf_set_val_u32(g, "llama.embedding_length", static_cast<std::uint32_t>(s.embedding));
    gguf_set_val_u32(g, "llama.block_count", static_cast<std::uint32_t>(s.layers));
    gguf_set_val_u32(g, "llama.feed_forward_length", static_cast<std::uint32_t>(s.feedForward));
    gguf_set_val_u32(g, "llama.attention.head_count", static_cast<std::uint32_t>(s.heads));
    gguf_set_val_u32(g, "llama.attention.head_count_kv", static_cast<std::uint32_t>(s.kvHeads));
    // Each head rotates its full width, so `heads` has to divide `embedding`: 64 / 4 = 16.
    gguf_set_val_u32(g, "llama.rope.dimension_count", static_cast<std::uint32_t>(s.embedding / s.heads));
    gguf_set_val_f32(g, "llama.attention.layer_norm_rms_epsilon", 1e-5f);
    gguf_set_val_u32(g, "llama.vocab_size", static_cast<std::uint32_t>(v.tokens.size()));
    gguf_set_val_str(g, "tokenizer.ggml.model", "llama");
    // The pointers borrow from v.tokens, which stays unchanged during the call.
    std::vector<const char*> texts;
    for (const std::string& t : v.tokens) texts.push_back(t.c_str());
    gguf_set_arr_str(g, "tokenizer.ggml.tokens", texts.data(), texts.size());
    gguf_set_arr_data(g, "tokenizer.ggml.scores", GGUF_TYPE_FLOAT32, v.scores.data(), v.scores.size());
    gguf_set_arr_data(g, "tokenizer.ggml.token_type", GGUF_TYPE_INT32, v.types.data(), v.types.size());
    gguf_set_val_u32(g, "tokenizer.ggml.unknown_token_id", 0);
    gguf_set_val_u32(g, "tokenizer.ggml.bos_token_id", 1);
    gguf_set_val_u32(g, "tokenizer.ggml.eos_token_id", eosId);
    gguf_set_val_bool(g, "tokenizer.ggml.add_bos_token", true);
    gguf_set_val_bool(g, "tokenizer.ggml.add_eos_token", false);
    // Without an automatic leading space, text is matched as written, which fits answer pieces
    // that carry their own space.
    gguf_set_val_bool(g, "tokenizer.ggml.add_space_prefix", false);
}

// Writes the metadata, then each tensor's data padded to the alignment, in
// the order the metadata lists them.
void writeModel(const std::filesystem::path& file, const GeneratedModelShape& shape, const Vocabulary& vocabulary,
                const std::vector<Tensor>& tensors) {
    // The last field turns off data allocation: the context holds only tensor descriptions, so its
    // size grows with the number of tensors and not with the weights.
    ggml_init_params params{ggml_tensor_overhead() * (tensors.size() + 1), nullptr, true};
    std::unique_ptr<ggml_context, decltype(&ggml_free)> ctx(ggml_init(params), ggml_free);
    std::unique_ptr<gguf_context, decltype(&gguf_free)> g(gguf_init_empty(), gguf_free);
    setCommonKeys(g.get(), shape, vocabulary);
    for (const Tensor& t : tensors) {
        ggml_tensor* tensor = t.ne1 == 1 ? ggml_new_tensor_1d(ctx.get(), t.type, t.ne0)
                                         : ggml_new_tensor_2d(ctx.get(), t.type, t.ne0, t.ne1);
        ggml_set_name(tensor, t.name.c_str());
        gguf_add_tensor(g.get(), tensor);
    }
    // Writes the metadata alone; the file is then reopened for appending, so the data lands right
    // behind it.
    if (!gguf_write_to_file(g.get(), file.c_str(), true)) throw std::runtime_error("cannot write " + file.string());
    std::unique_ptr<FILE, decltype(&std::fclose)> out(std::fopen(file.c_str(), "ab"), std::fclose);
    if (!out) throw std::runtime_error("cannot append to " + file.string());
    const std::size_t alignment = gguf_get_alignment(g.get());
    std::vector<float> values;
    std::vector<ggml_fp16_t> half;
    for (const Tensor& t : tensors) {
        // Resets the shared buffer to zeros for each tensor. The output layer of writeScripted
        // adds onto these zeros and leaves most rows untouched.
        values.assign(static_cast<std::size_t>(t.ne0 * t.ne1), 0.0f);
        t.fill(values);
        std::size_t bytes = 0;
        if (t.type == GGML_TYPE_F16) {
            half.resize(values.size());
            ggml_fp32_to_fp16_row(values.data(), half.data(), static_cast<std::int64_t>(values.size()));
            bytes = half.size() * sizeof(ggml_fp16_t);
            std::fwrite(half.data(), 1, bytes, out.get());
        } else {
            bytes = values.size() * sizeof(float);
            std::fwrite(values.data(), 1, bytes, out.get());
        }
        // Rounds up to the next multiple of the alignment, as the offsets in the metadata assume.
        // With alignment 32, 66 bytes become 97 / 32 * 32 = 96, while 256 bytes need no padding.
        const std::size_t padded = (bytes + alignment - 1) / alignment * alignment;
        for (std::size_t i = bytes; i < padded; ++i) std::fputc(0, out.get());
    }
    if (std::fflush(out.get()) != 0) throw std::runtime_error("cannot write " + file.string());
}

std::function<void(std::vector<float>&)> constant(float value) {
    return [value](std::vector<float>& v) { std::fill(v.begin(), v.end(), value); };
}

// The generator is created inside the fill, so the values depend on the seed and the size alone,
// not on which tensors were filled before.
std::function<void(std::vector<float>&)> gaussian(std::uint32_t seed, float scale) {
    return [seed, scale](std::vector<float>& v) {
        std::mt19937 random(seed);
        std::normal_distribution<float> normal(0.0f, scale);
        for (float& x : v) x = normal(random);
    };
}

// The weights of every layer; the outputs of attention and feed-forward are
// `outputFill` (zero for scripted models).
void addLayers(std::vector<Tensor>& tensors, const GeneratedModelShape& s, std::uint32_t seed,
               const std::function<void(std::vector<float>&)>& attentionOutput,
               const std::function<void(std::vector<float>&)>& feedForwardDown) {
    const ggml_type matrix = s.halfPrecision ? GGML_TYPE_F16 : GGML_TYPE_F32;
    // Keys and values have kvHeads heads of the common head width: 64 / 4 * 2 = 32 rows.
    const int kv = s.embedding / s.heads * s.kvHeads;
    for (int l = 0; l < s.layers; ++l) {
        const std::string p = fmt::format("blk.{}.", l);
        // Steps of 97 keep the five seeds of one layer apart from those of the next: with seed 7,
        // layer 0 uses 105 to 109 and layer 1 uses 202 to 206.
        const std::uint32_t base = seed + 97u * static_cast<std::uint32_t>(l + 1);
        tensors.push_back({p + "attn_norm.weight", GGML_TYPE_F32, s.embedding, 1, constant(1.0f)});
        tensors.push_back({p + "attn_q.weight", matrix, s.embedding, s.embedding, gaussian(base + 1, 0.02f)});
        tensors.push_back({p + "attn_k.weight", matrix, s.embedding, kv, gaussian(base + 2, 0.02f)});
        tensors.push_back({p + "attn_v.weight", matrix, s.embedding, kv, gaussian(base + 3, 0.02f)});
        // Every layer gets the same fill here and for ffn_down, so a fill with a fixed seed gives
        // all layers equal output weights.
        tensors.push_back({p + "attn_output.weight", matrix, s.embedding, s.embedding, attentionOutput});
        tensors.push_back({p + "ffn_norm.weight", GGML_TYPE_F32, s.embedding, 1, constant(1.0f)});
        tensors.push_back({p + "ffn_gate.weight", matrix, s.embedding, s.feedForward, gaussian(base + 4, 0.02f)});
        tensors.push_back({p + "ffn_down.weight", matrix, s.feedForward, s.embedding, feedForwardDown});
        tensors.push_back({p + "ffn_up.weight", matrix, s.embedding, s.feedForward, gaussian(base + 5, 0.02f)});
    }
}

} // namespace

std::vector<std::string> GeneratedLanguageModel::answerPieces(std::string_view answer) {
    std::vector<std::string> pieces;
    std::size_t i = 0;
    while (i < answer.size()) {
        // Searching from i + 1 skips the space that starts the current piece, so each later piece
        // keeps its leading space and the pieces joined together give back the answer.
        std::size_t end = answer.find(' ', i + 1);
        if (end == std::string_view::npos) end = answer.size();
        pieces.emplace_back(answer.substr(i, end - i));
        i = end;
    }
    // Every piece must be a token of its own, and none may be the prompt's
    // last token (a line break).
    std::vector<std::string> unique;
    std::set<std::string> seen{"\n"};
    for (std::string& piece : pieces) {
        // The joined text replaces the shorter one in `seen`, which frees the shorter one for
        // later use. "one two two two" gives "one", " two two", " two".
        if (!unique.empty() && seen.contains(piece)) {
            seen.erase(unique.back());
            unique.back() += piece;
            seen.insert(unique.back());
            continue;
        }
        seen.insert(piece);
        unique.push_back(std::move(piece));
    }
    return unique;
}

// The layers add nothing, so the hidden state is the embedding of the current token and the output
// layer acts as a lookup table of successors. The vocabulary is the base plus the answer;
// shape.vocabulary is not used.
void GeneratedLanguageModel::writeScripted(const std::filesystem::path& file, std::string_view answer, bool endless,
                                           GeneratedModelShape shape) {
    Vocabulary vocabulary = baseVocabulary();
    const std::int32_t trigger = vocabulary.ids.at("\n");
    std::vector<std::int32_t> chain;
    // The pieces must be added before `vocab` is read, since that count sizes the embeddings and
    // the output layer.
    for (const std::string& piece : answerPieces(answer)) chain.push_back(vocabulary.add(escaped(piece), normal));
    const auto n = static_cast<std::size_t>(shape.embedding);
    const std::size_t vocab = vocabulary.tokens.size();

    // Unit-RMS embeddings: what the final norm hands the output layer.
    std::vector<float> embeddings(vocab * n);
    gaussian(20240601u, 1.0f)(embeddings);
    for (std::size_t t = 0; t < vocab; ++t) {
        double sum = 0;
        for (std::size_t k = 0; k < n; ++k) sum += double(embeddings[t * n + k]) * embeddings[t * n + k];
        // At unit RMS the final norm leaves an embedding practically unchanged, and its product
        // with itself is n. With n = 64, the right successor scores about 64 against noise of
        // about 8.
        const auto rms = static_cast<float>(std::sqrt(sum / double(n)));
        for (std::size_t k = 0; k < n; ++k) embeddings[t * n + k] /= rms;
    }
    // The output row of a token is the embedding of the token before it, so
    // it wins by about n against noise of about sqrt(n).
    std::map<std::int32_t, std::vector<std::int32_t>> predecessors;
    std::int32_t previous = trigger;
    for (std::int32_t token : chain) {
        predecessors[token].push_back(previous);
        previous = token;
    }
    // An empty answer makes the end token follow the prompt directly; `endless` needs at least one
    // piece, because it reads the front of the chain.
    predecessors[endless ? chain.front() : eosId].push_back(previous);

    std::vector<Tensor> tensors;
    tensors.push_back({"token_embd.weight", GGML_TYPE_F32, shape.embedding, static_cast<std::int64_t>(vocab),
                       [embeddings](std::vector<float>& v) { v = embeddings; }});
    tensors.push_back({"output_norm.weight", GGML_TYPE_F32, shape.embedding, 1, constant(1.0f)});
    tensors.push_back({"output.weight", GGML_TYPE_F32, shape.embedding, static_cast<std::int64_t>(vocab),
                       [embeddings, predecessors, n](std::vector<float>& v) {
                           for (const auto& [token, before] : predecessors)
                               for (std::int32_t p : before)
                                   for (std::size_t k = 0; k < n; ++k)
                                       v[std::size_t(token) * n + k] += embeddings[std::size_t(p) * n + k];
                       }});
    // Changes the local copy of the shape, so that the layer matrices are 32-bit like the
    // embeddings and the output layer.
    shape.halfPrecision = false;
    addLayers(tensors, shape, 7u, constant(0.0f), constant(0.0f));
    writeModel(file, shape, vocabulary, tensors);
}

void GeneratedLanguageModel::writeRandom(const std::filesystem::path& file, GeneratedModelShape shape,
                                         std::uint32_t seed) {
    Vocabulary vocabulary = baseVocabulary();
    // The base vocabulary has 360 tokens, so a shape.vocabulary of 360 or less adds none.
    for (int i = 0; static_cast<int>(vocabulary.tokens.size()) < shape.vocabulary; ++i)
        vocabulary.add(fmt::format("{}tok{}", spaceMark, i), normal);
    const auto vocab = static_cast<std::int64_t>(vocabulary.tokens.size());
    const std::vector<std::int32_t> types = vocabulary.types;
    const ggml_type matrix = shape.halfPrecision ? GGML_TYPE_F16 : GGML_TYPE_F32;
    const int n = shape.embedding;

    // Dimension 0 of the residual stream is a large constant no layer
    // writes to; every ordinary token's output row rewards it and the rows of
    // control tokens are zero, so those never have the highest logit.
    std::vector<Tensor> tensors;
    tensors.push_back({"token_embd.weight", matrix, n, vocab, [seed, n](std::vector<float>& v) {
                           gaussian(seed, 1.0f)(v);
                           // Among 63 values of spread 1, the 20 gives an RMS of about sqrt(463 /
                           // 64) = 2.7, so after the norm dimension 0 is still about 7.4, before
                           // what the layers add.
                           for (std::size_t t = 0; t < v.size() / std::size_t(n); ++t) v[t * std::size_t(n)] = 20.0f;
                       }});
    tensors.push_back({"output_norm.weight", GGML_TYPE_F32, n, 1, constant(1.0f)});
    tensors.push_back({"output.weight", matrix, n, vocab, [seed, n, types](std::vector<float>& v) {
                           gaussian(seed + 1, 0.02f)(v);
                           for (std::size_t t = 0; t < types.size(); ++t) {
                               float* row = v.data() + t * std::size_t(n);
                               // Ordinary tokens thus score about 7.4 plus little noise, while the
                               // others score exactly 0. That covers the unknown and byte tokens
                               // as well as the control tokens.
                               if (types[t] == normal) {
                                   row[0] = 1.0f;
                               } else {
                                   std::fill(row, row + n, 0.0f);
                               }
                           }
                       }});
    // Gives plain noise; clearing row 0 is left to the two lambdas below, because the row length
    // differs between the two tensors.
    const auto withoutFirstRow = [](std::uint32_t s, float spread = 0.02f) {
        return [s, spread](std::vector<float>& v) { gaussian(s, spread)(v); };
    };
    // attn_output is [n, n] and ffn_down [ff, n]: row r (ne0 values) writes
    // output dimension r, so row 0 stays zero.
    addLayers(tensors, shape, seed, [g = withoutFirstRow(seed + 11, shape.attentionOutputSpread), n](std::vector<float>& v) {
        g(v);
        std::fill(v.begin(), v.begin() + n, 0.0f);
    }, [g = withoutFirstRow(seed + 13), ff = shape.feedForward](std::vector<float>& v) {
        g(v);
        std::fill(v.begin(), v.begin() + ff, 0.0f);
    });
    writeModel(file, shape, vocabulary, tensors);
}

} // namespace quillotte::testing
