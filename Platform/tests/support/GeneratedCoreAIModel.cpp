/*
 * Writes a small Whisper model in ggml format whose decoder recites a fixed script, plus the
 * vocabulary and package folders that go with it. generate() streams header, mel filters, tokens
 * and tensors in the order a loader reads them, with Writer doing the encoding and supplying
 * repeatable random weights. wordIds() is the shared source of word ids, so the model and
 * vocabularyJson() agree on them. writePair() builds on writeModel() and takes the digests once
 * the packages are complete.
 */
#include "Platform/tests/support/GeneratedCoreAIModel.h"

#include "Platform/Crypto/Sha256.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace quillotte::testing {

namespace {

// Converts to IEEE half precision by moving the exponent from bias 127 to 15 and keeping the top
// 10 mantissa bits. 4.0 has exponent 129, which becomes 17, giving 0x4400. Magnitudes below the
// smallest normal half become a signed zero, and those too large become infinity.
std::uint16_t toHalf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    int exponent = int((bits >> 23) & 0xff) - 127 + 15;
    std::uint32_t mantissa = bits & 0x7fffffu;
    if (exponent <= 0) return std::uint16_t(sign);
    if (exponent >= 31) return std::uint16_t(sign | 0x7c00u);
    // 0x1000 is half of the lowest bit kept, so the later shift by 13 rounds instead of
    // truncating. When that carries out of the mantissa, the value is the next power of two:
    // 1.9999 becomes 2.0, or 0x4000. The exponent grows by one and may itself reach infinity.
    mantissa += 0x1000u;
    if (mantissa & 0x800000u) {
        mantissa = 0;
        if (++exponent >= 31) return std::uint16_t(sign | 0x7c00u);
    }
    return std::uint16_t(sign | (std::uint32_t(exponent) << 10) | (mantissa >> 13));
}

// Writes values as their raw bytes in the machine's byte order. It holds a reference to the
// stream, which must outlive it, and the state of the random numbers, so the weights depend on the
// order in which tensors are written.
class Writer {
public:
    explicit Writer(std::ostream& out) : out_(out) {}

    template <class T>
    void value(T v) { out_.write(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(const std::string& s) {
        value(std::uint32_t(s.size()));
        out_.write(s.data(), std::streamsize(s.size()));
    }
    // A xorshift generator with a fixed, nonzero start; from zero it would yield only zeros. The
    // remainder runs from 0 to 2000000, which maps to -1 to 1 before scaling, so an amplitude of
    // 0.02 gives values from -0.02 to 0.02.
    float random(float amplitude) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return amplitude * (float(state_ % 2000001u) / 1000000.0f - 1.0f);
    }
    template <class F>
    void tensor(const std::string& name, std::vector<int> dims, bool half, F at) {
        // The fixed part of a tensor's header is dimension count, name length and element type (1
        // half, 0 float). The sizes, the name and the data follow.
        value(std::int32_t(dims.size()));
        value(std::int32_t(name.size()));
        value(std::int32_t(half ? 1 : 0));
        std::int64_t count = 1;
        for (int d : dims) {
            value(std::int32_t(d));
            count *= d;
        }
        out_.write(name.data(), std::streamsize(name.size()));
        if (half) {
            std::vector<std::uint16_t> data(static_cast<std::size_t>(count));
            // Elements are asked for in rising index order, with the first dimension changing
            // fastest. With dims {n, rows}, element i is therefore column i % n of row i / n,
            // which the decoder's lambdas rely on.
            for (std::int64_t i = 0; i < count; ++i) data[std::size_t(i)] = toHalf(at(i));
            out_.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size() * 2));
        } else {
            std::vector<float> data(static_cast<std::size_t>(count));
            for (std::int64_t i = 0; i < count; ++i) data[std::size_t(i)] = at(i);
            out_.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size() * 4));
        }
    }

private:
    std::ostream& out_;
    std::uint32_t state_ = 2463534242u;
};

using Shape = GeneratedCoreAIModel::Shape;
using Script = GeneratedCoreAIModel::Script;

void generate(std::ostream& out, const Shape& s, const Script& script) {
    if (s.audioState != s.textState) throw std::invalid_argument("whisper.cpp needs equal audio and text widths");
    const int n = s.textState;
    const auto ids = GeneratedCoreAIModel::wordIds(script);
    Writer w(out);
    w.value(std::uint32_t(0x67676d6c));
    // A loader takes these by position, so the order is the format. 1500 and 448 must equal the
    // row counts of the encoder's and the decoder's positional embeddings below.
    for (int v : {GeneratedCoreAIModel::vocabularySize, 1500, s.audioState, s.audioHeads, s.audioLayers, 448, s.textState,
                  s.textHeads, s.textLayers, s.mels, 1})
        w.value(std::int32_t(v));
    const int fft = 201;
    w.value(std::int32_t(s.mels));
    w.value(std::int32_t(fft));
    // Filter row m passes frequency bin m + 1 alone, so 128 rows use bins 1 to 128. The remainder
    // matters only with more than 200 rows.
    for (int m = 0; m < s.mels; ++m)
        for (int f = 0; f < fft; ++f) w.value(float(f == (1 + m) % fft ? 1.0f : 0.0f));

    // The text tokens: the bytes, the words, empty tokens up to end of text.
    std::vector<std::string> vocabulary(GeneratedCoreAIModel::endOfText);
    for (int i = 0; i < 256; ++i) vocabulary[std::size_t(i)] = std::string(1, char(i));
    // A repeated word has one id, so it just stores the same text in its slot again.
    for (std::size_t i = 0; i < script.words.size(); ++i) vocabulary[std::size_t(ids[i])] = " " + script.words[i];
    w.value(std::int32_t(vocabulary.size()));
    for (const auto& token : vocabulary) w.text(token);

    // Position p (from 2, the last prompt token) must produce sequence[p - 2].
    std::vector<int> sequence{GeneratedCoreAIModel::timeBegin};
    for (int id : ids) sequence.push_back(id);
    // Timestamps step by 0.02 seconds, so 1.0 lies 50 ids after timeBegin. Rounding keeps a
    // quotient just under a whole number from losing a step.
    sequence.push_back(GeneratedCoreAIModel::timeBegin + int(std::lround(script.endSeconds / 0.02)));
    sequence.push_back(GeneratedCoreAIModel::endOfText);
    // Each distinct token used gets an axis of the embedding space for itself. The prompt takes 0
    // to 2; in the default script time zero then gets 3, the words 4 and 5, the closing time 6 and
    // end of text 7.
    std::map<int, int> coordinate;
    for (int t : {GeneratedCoreAIModel::startOfTranscript, GeneratedCoreAIModel::english, GeneratedCoreAIModel::transcribe})
        coordinate.emplace(t, int(coordinate.size()));
    for (int t : sequence)
        if (!coordinate.count(t)) coordinate.emplace(t, int(coordinate.size()));
    // An axis per token needs at least as many dimensions as tokens. Width 64 leaves room for 58
    // distinct words beside the three prompt tokens, two different timestamps and end of text. The
    // check comes after the header and tokens are written, so the stream then holds an incomplete
    // model.
    if (int(coordinate.size()) > n) throw std::invalid_argument("too many words for the model's width");

    const float weight = 0.02f;
    const auto randomAt = [&](std::int64_t) { return w.random(weight); };
    const auto zero = [](std::int64_t) { return 0.0f; };
    const auto one = [](std::int64_t) { return 1.0f; };
    w.tensor("encoder.positional_embedding", {n, 1500}, false, randomAt);
    w.tensor("encoder.conv1.weight", {3, s.mels, n}, true, randomAt);
    w.tensor("encoder.conv1.bias", {1, n}, false, zero);
    w.tensor("encoder.conv2.weight", {3, n, n}, true, randomAt);
    w.tensor("encoder.conv2.bias", {1, n}, false, zero);
    w.tensor("encoder.ln_post.weight", {n}, false, one);
    w.tensor("encoder.ln_post.bias", {n}, false, zero);
    // The tensors that encoder and decoder blocks have in common. `matrix` fills the weight
    // matrices: random values for the encoder, zeros for the decoder. The key projection has no
    // bias, as in Whisper's own layers.
    const auto block = [&](const std::string& prefix, auto matrix) {
        w.tensor(prefix + "mlp_ln.weight", {n}, false, one);
        w.tensor(prefix + "mlp_ln.bias", {n}, false, zero);
        w.tensor(prefix + "mlp.0.weight", {n, 4 * n}, true, matrix);
        w.tensor(prefix + "mlp.0.bias", {4 * n}, false, zero);
        w.tensor(prefix + "mlp.2.weight", {4 * n, n}, true, matrix);
        w.tensor(prefix + "mlp.2.bias", {n}, false, zero);
        w.tensor(prefix + "attn_ln.weight", {n}, false, one);
        w.tensor(prefix + "attn_ln.bias", {n}, false, zero);
        w.tensor(prefix + "attn.query.weight", {n, n}, true, matrix);
        w.tensor(prefix + "attn.query.bias", {n}, false, zero);
        w.tensor(prefix + "attn.key.weight", {n, n}, true, matrix);
        w.tensor(prefix + "attn.value.weight", {n, n}, true, matrix);
        w.tensor(prefix + "attn.value.bias", {n}, false, zero);
        w.tensor(prefix + "attn.out.weight", {n, n}, true, matrix);
        w.tensor(prefix + "attn.out.bias", {n}, false, zero);
    };
    for (int l = 0; l < s.audioLayers; ++l) block("encoder.blocks." + std::to_string(l) + ".", randomAt);

    // The decoder's blocks add nothing, so position p holds its token's
    // embedding plus the positional row, which points at the coordinate of
    // the token p must produce.
    w.tensor("decoder.positional_embedding", {n, 448}, false, [&](std::int64_t i) {
        // Row 2 is position 0, which must produce time zero, so in the default script its column 3
        // holds 8. Rows 0 and 1 and those past the end of the sequence stay zero.
        const int position = int(i / n) - 2;
        const int dimension = int(i % n);
        if (position >= 0 && position < int(sequence.size()) && dimension == coordinate.at(sequence[std::size_t(position)]))
            return 8.0f;
        return 0.0f;
    });
    // Whisper also uses this matrix as its output layer, so a token scores by the product of its
    // row with the decoder's state. After the prompt the state has 4 on the axis of the last
    // prompt token and 8 on that of time zero. Before normalisation that scores 4 * 4 = 16 against
    // 4 * 8 = 32, so the positional part wins. Tokens outside the script have only tiny random
    // rows and stay far below.
    w.tensor("decoder.token_embedding.weight", {n, GeneratedCoreAIModel::vocabularySize}, true, [&](std::int64_t i) {
        const int token = int(i / n);
        const int dimension = int(i % n);
        auto it = coordinate.find(token);
        if (it != coordinate.end()) return dimension == it->second ? 4.0f : 0.0f;
        return w.random(weight);
    });
    w.tensor("decoder.ln.weight", {n}, false, one);
    w.tensor("decoder.ln.bias", {n}, false, zero);
    for (int l = 0; l < s.textLayers; ++l) {
        const std::string prefix = "decoder.blocks." + std::to_string(l) + ".";
        // Zero matrices make each block's residual contribution zero. That includes the cross
        // attention written after it, the only path by which the encoder's output could reach the
        // text.
        block(prefix, zero);
        w.tensor(prefix + "cross_attn_ln.weight", {n}, false, one);
        w.tensor(prefix + "cross_attn_ln.bias", {n}, false, zero);
        w.tensor(prefix + "cross_attn.query.weight", {n, n}, true, zero);
        w.tensor(prefix + "cross_attn.query.bias", {n}, false, zero);
        w.tensor(prefix + "cross_attn.key.weight", {n, n}, true, zero);
        w.tensor(prefix + "cross_attn.value.weight", {n, n}, true, zero);
        w.tensor(prefix + "cross_attn.value.bias", {n}, false, zero);
        w.tensor(prefix + "cross_attn.out.weight", {n, n}, true, zero);
        w.tensor(prefix + "cross_attn.out.bias", {n}, false, zero);
    }
}

// Spells bytes in the GPT-2 byte alphabet, as UTF-8. Printable bytes stand for themselves and the
// other 68 take code points from 0x100 up in byte order, so a space, the 33rd of them, becomes
// 0x120, written C4 A0. No code point exceeds 0x143, so two bytes suffice. The result is valid
// UTF-8 for any input, which dump() in vocabularyJson() needs.
std::string byteAlphabet(const std::string& bytes) {
    std::string out;
    int next = 0x100;
    std::uint32_t table[256];
    for (int b = 0; b < 256; ++b) {
        const bool itself = (b >= 0x21 && b <= 0x7E) || (b >= 0xA1 && b <= 0xAC) || (b >= 0xAE && b <= 0xFF);
        table[b] = itself ? std::uint32_t(b) : std::uint32_t(next++);
    }
    for (unsigned char c : bytes) {
        const std::uint32_t u = table[c];
        if (u < 0x80) {
            out += char(u);
        } else {
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// Hashes a listing of relative path and file hash, each on its own line, so a renamed file changes
// the digest as much as an edited one.
std::string packageDigest(const std::filesystem::path& package) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(package))
        if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path().lexically_relative(package).string());
    // Directory iteration has no fixed order; unsorted, equal packages could get different
    // digests.
    std::sort(files.begin(), files.end());
    std::string listing;
    for (const auto& f : files) listing += f + "\n" + *platform::sha256HexOfFile(package / f) + "\n";
    return platform::sha256Hex(listing);
}

} // namespace

std::vector<int> GeneratedCoreAIModel::wordIds(const Script& script) {
    std::vector<int> ids;
    std::map<std::string, int> seen;
    for (const auto& word : script.words) {
        // emplace leaves an existing entry alone and returns it, so "hello", "world", "hello"
        // gives 256, 257, 256.
        auto [it, added] = seen.emplace(word, 256 + int(seen.size()));
        ids.push_back(it->second);
    }
    return ids;
}

void GeneratedCoreAIModel::writeModel(const std::filesystem::path& file, const Shape& shape, const Script& script) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    generate(out, shape, script);
    // A stream that failed to open stays failed and ignores the writes, so that case is noticed
    // here as well.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string GeneratedCoreAIModel::vocabularyJson(const Script& script) {
    // The position in the array is the token's id. Ids that nothing below fills keep an empty
    // string, so that later ids do not shift.
    std::vector<std::string> tokens(vocabularySize);
    for (int i = 0; i < 256; ++i) tokens[std::size_t(i)] = byteAlphabet(std::string(1, char(i)));
    const auto ids = wordIds(script);
    for (std::size_t i = 0; i < script.words.size(); ++i) tokens[std::size_t(ids[i])] = byteAlphabet(" " + script.words[i]);
    tokens[endOfText] = "<|endoftext|>";
    tokens[startOfTranscript] = "<|startoftranscript|>";
    tokens[english] = "<|en|>";
    // Ids 50260 to 50358 get a distinct made-up name each.
    for (int id = english + 1; id < 50359; ++id) tokens[std::size_t(id)] = "<|lang" + std::to_string(id) + "|>";
    tokens[50359] = "<|translate|>";
    tokens[transcribe] = "<|transcribe|>";
    tokens[50361] = "<|startoflm|>";
    tokens[50362] = "<|startofprev|>";
    tokens[50363] = "<|nospeech|>";
    tokens[50364] = "<|notimestamps|>";
    // Covers the ids up to the end of the vocabulary: i runs from 0 to 1500, that is from <|0.00|>
    // to <|30.00|>. Id 50415 has i = 50 and reads <|1.00|>.
    for (int i = 0; timeBegin + i < vocabularySize; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "<|%.2f|>", i * 0.02);
        tokens[std::size_t(timeBegin + i)] = text;
    }
    return nlohmann::json(tokens).dump();
}

void GeneratedCoreAIModel::writePair(const std::filesystem::path& folder, const Shape& shape, const Script& script,
                                     const std::string& variant) {
    std::filesystem::create_directories(folder / "encoder.aimodel");
    std::filesystem::create_directories(folder / "decoder.aimodel");
    // Both packages hold the same model bytes; only function.json tells them apart, and thereby
    // their digests.
    writeModel(folder / "encoder.aimodel" / "model.bin", shape, script);
    std::filesystem::copy_file(folder / "encoder.aimodel" / "model.bin", folder / "decoder.aimodel" / "model.bin",
                               std::filesystem::copy_options::overwrite_existing);
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // before packageDigest() reads it below.
    std::ofstream(folder / "encoder.aimodel" / "function.json") << R"({"main": "encoder"})";
    std::ofstream(folder / "decoder.aimodel" / "function.json") << R"({"main": "decoder"})";
    // The ordered variant writes the keys in the order they are set here, where plain json would
    // sort them.
    nlohmann::ordered_json manifest;
    manifest["schema"] = 1;
    manifest["variant"] = variant;
    manifest["encoder"] = {{"path", "encoder.aimodel"}, {"compute", "cpu"}, {"sha256", packageDigest(folder / "encoder.aimodel")}};
    manifest["decoder"] = {{"path", "decoder.aimodel"}, {"compute", "cpu"}, {"sha256", packageDigest(folder / "decoder.aimodel")}};
    std::ofstream(folder / "manifest.json") << manifest.dump(2);
}

} // namespace quillotte::testing
