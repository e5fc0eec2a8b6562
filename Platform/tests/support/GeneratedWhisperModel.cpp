/*
 * Produces the bytes of a ggml Whisper model whose weights are picked so that the decoder recites
 * a fixed script. One generator writes the header, filters, vocabulary and tensors strictly in
 * file order through a small binary writer, and the public functions differ mainly in the stream
 * they hand it. The writer also owns the random state, so each drawn weight depends on the draws
 * before it: adding or moving a random tensor changes the later ones for the same seed.
 */
#include "Platform/tests/support/GeneratedWhisperModel.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace quillotte::testing {

namespace {

constexpr int tokenEot = 50256;
constexpr int tokenSot = 50257;
constexpr int tokenBeg = 50363;

// Converts to IEEE half precision by moving the exponent bias from 127 to 15 and keeping the top
// 10 mantissa bits. For 0.02f the biased exponent 121 becomes 9 and the fraction 0.28 rounds to
// 287/1024, which gives 0x251F.
std::uint16_t toHalf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const std::uint32_t sign = (bits >> 16) & 0x8000u;
    int exponent = int((bits >> 23) & 0xff) - 127 + 15;
    std::uint32_t mantissa = bits & 0x7fffffu;
    if (exponent <= 0) return std::uint16_t(sign); // flushes tiny values to zero
    if (exponent >= 31) return std::uint16_t(sign | 0x7c00u);
    mantissa += 0x1000u; // round to nearest
    // A carry into bit 23 means rounding reached the next power of two, so the fraction restarts
    // at zero and the exponent grows, which may in turn overflow to infinity.
    if (mantissa & 0x800000u) {
        mantissa = 0;
        if (++exponent >= 31) return std::uint16_t(sign | 0x7c00u);
    }
    return std::uint16_t(sign | (std::uint32_t(exponent) << 10) | (mantissa >> 13));
}

class Writer {
public:
    // The added 1 gives seed 0 a nonzero state; a xorshift generator at zero would stay there.
    Writer(std::ostream& out, std::uint32_t seed) : out_(out), state_(seed * 2654435761u + 1) {}

    // Writes the object's bytes in the machine's own order. The type of the argument sets the
    // width of the field, hence the explicit casts at the calls.
    template <class T>
    void value(T v) { out_.write(reinterpret_cast<const char*>(&v), sizeof v); }
    void text(const std::string& s) {
        value(std::uint32_t(s.size()));
        out_.write(s.data(), std::streamsize(s.size()));
    }

    // Steps a xorshift generator and maps its state to [-amplitude, amplitude]: remainder 0 gives
    // -amplitude, 1000000 gives 0 and 2000000 gives +amplitude.
    float random(float amplitude) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return amplitude * (float(state_ % 2000001u) / 1000000.0f - 1.0f);
    }

    // A tensor with dims in ggml order (fastest first); `at(i)` gives element i.
    template <class F>
    void tensor(const std::string& name, std::vector<int> dims, bool half, F at) {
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
            // Elements are asked for once each in rising order, which a stateful `at` such as the
            // random one needs for repeatable output.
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
    std::uint32_t state_;
};

void generate(std::ostream& out, const WhisperModelShape& s, const GeneratedWhisperModel::Script& script, std::uint32_t seed) {
    const int n = s.state;
    // Every distinct token of the script needs a coordinate of its own below n: the words plus the
    // start, first timestamp, end timestamp and end of text. Two words use 6 coordinates, and the
    // check asks for a width of at least 7.
    if (int(script.words.size()) + 5 > n) throw std::invalid_argument("too many words for the model's width");
    Writer w(out, seed);
    w.value(std::uint32_t(0x67676d6c));
    // Width, heads and layers appear twice because the encoder and the decoder share them.
    for (int v : {s.vocab, s.audioContext, s.state, s.heads, s.layers, s.textContext, s.state, s.heads, s.layers, s.mels, 1})
        w.value(std::int32_t(v));

    // Mel filters: one frequency bin per band.
    const int fft = 201;
    w.value(std::int32_t(s.mels));
    w.value(std::int32_t(fft));
    // Band m passes bin 1 + 2m alone, so with 80 bands the last one reads bin 159 of 201.
    for (int m = 0; m < s.mels; ++m)
        for (int f = 0; f < fft; ++f) w.value(float(f == 1 + 2 * m ? 1.0f : 0.0f));

    // Vocabulary: the bytes, then the words, then empty tokens.
    std::map<std::string, int> wordTokens;
    // A repeated word keeps its first id. Ids follow first appearance, not the map's sorted order:
    // "hello", "world" become 256 and 257.
    for (const auto& word : script.words)
        if (!wordTokens.count(word)) wordTokens.emplace(word, 256 + int(wordTokens.size()));
    // Only ids below tokenEot get a text here, although the header announces the larger s.vocab.
    std::vector<std::string> vocabulary(tokenEot);
    for (int i = 0; i < 256; ++i) vocabulary[std::size_t(i)] = std::string(1, char(i));
    for (const auto& [word, id] : wordTokens) vocabulary[std::size_t(id)] = " " + word;
    w.value(std::int32_t(vocabulary.size()));
    for (const auto& token : vocabulary) w.text(token);

    // The decoder's script: the token each position must produce.
    std::vector<int> sequence{tokenBeg};
    for (const auto& word : script.words) sequence.push_back(wordTokens.at(word));
    // Timestamp tokens count in steps of 0.02 s from tokenBeg, so 1.0 s is 50363 + 50 = 50413.
    sequence.push_back(tokenBeg + int(std::lround(script.endSeconds / 0.02)));
    sequence.push_back(tokenEot);
    // Each token the decoder reads or writes owns one coordinate of the
    // model's width; its embedding points there.
    std::map<int, int> coordinate;
    // The start token is read but not produced, so it is missing from `sequence` and gets its
    // coordinate first. The others take the next free number; for "hello world" the first
    // timestamp has 1, the words 2 and 3, the end timestamp 4 and the end of text 5.
    coordinate[tokenSot] = 0;
    for (int t : sequence)
        if (!coordinate.count(t)) coordinate.emplace(t, int(coordinate.size()));

    const float weight = 0.02f;
    const auto randomAt = [&](std::int64_t) { return w.random(weight); };
    const auto zero = [](std::int64_t) { return 0.0f; };
    const auto one = [](std::int64_t) { return 1.0f; };

    // Encoder: random weights, biases zero, layer norms neutral.
    w.tensor("encoder.positional_embedding", {n, s.audioContext}, false, randomAt);
    w.tensor("encoder.conv1.weight", {3, s.mels, n}, true, randomAt);
    w.tensor("encoder.conv1.bias", {1, n}, false, zero);
    w.tensor("encoder.conv2.weight", {3, n, n}, true, randomAt);
    w.tensor("encoder.conv2.bias", {1, n}, false, zero);
    w.tensor("encoder.ln_post.weight", {n}, false, one);
    w.tensor("encoder.ln_post.bias", {n}, false, zero);
    // Shared by encoder and decoder. With `zero` as `matrix`, the attention and feed-forward
    // outputs are zero and the block passes its input through unchanged.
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
    for (int l = 0; l < s.layers; ++l) block("encoder.blocks." + std::to_string(l) + ".", randomAt);

    // Decoder: every block adds nothing (zero weights), so position p holds
    // the embedding of its token plus the positional row, which points
    // strongly at the coordinate of the token p must produce.
    const float tokenScale = 4.0f;
    const float positionScale = 8.0f;
    // Row p points at the coordinate of sequence[p], the output for position p rather than its
    // input. With n = 64, element 131 is position 2, dimension 3: the coordinate of "world", so it
    // gets 8. Rows past the script stay zero.
    w.tensor("decoder.positional_embedding", {n, s.textContext}, false, [&](std::int64_t i) {
        const int position = int(i / n);
        const int dimension = int(i % n);
        if (position < int(sequence.size()) && dimension == coordinate.at(sequence[std::size_t(position)]))
            return positionScale;
        return 0.0f;
    });
    w.tensor("decoder.token_embedding.weight", {n, s.vocab}, true, [&](std::int64_t i) {
        const int token = int(i / n);
        const int dimension = int(i % n);
        auto it = coordinate.find(token);
        if (it != coordinate.end()) return dimension == it->second ? tokenScale : 0.0f;
        // Tokens outside the script get small noise, which keeps their scores far below those of
        // the scripted ones.
        return w.random(weight);
    });
    w.tensor("decoder.ln.weight", {n}, false, one);
    w.tensor("decoder.ln.bias", {n}, false, zero);
    for (int l = 0; l < s.layers; ++l) {
        const std::string prefix = "decoder.blocks." + std::to_string(l) + ".";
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

} // namespace

// The file is truncated before the script is checked, so a script with too many words throws and
// leaves an empty file. Writes to a stream that failed to open do nothing, which lets the check
// after generating report that case too.
void GeneratedWhisperModel::write(const std::filesystem::path& file, const WhisperModelShape& shape, const Script& script,
                                  std::uint32_t seed) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    generate(out, shape, script, seed);
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Uses the default seed of `write`; an existing folder is accepted and its model file replaced.
std::filesystem::path GeneratedWhisperModel::writeFolder(const std::filesystem::path& folder, const WhisperModelShape& shape,
                                                         const Script& script) {
    std::filesystem::create_directories(folder);
    write(folder / "ggml-model.bin", shape, script);
    return folder;
}

std::string GeneratedWhisperModel::bytes(const WhisperModelShape& shape, const Script& script, std::uint32_t seed) {
    std::ostringstream out;
    generate(out, shape, script, seed);
    return out.str();
}

} // namespace quillotte::testing
