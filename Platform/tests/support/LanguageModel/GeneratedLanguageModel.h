#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::testing {

// The shape of a generated llama-architecture GGUF model.
struct GeneratedModelShape {
    int embedding = 64;
    int layers = 1;
    int heads = 4;
    int kvHeads = 2;
    int feedForward = 128;
    int contextLength = 32768;
    // The vocabulary is filled up to this size with made-up tokens.
    int vocabulary = 0;
    bool halfPrecision = false;
    // The spread of the random attention output weights: large, the earlier
    // tokens weigh on the next one as much as the current one does.
    float attentionOutputSpread = 0.02f;
};

// Writes small GGUF models that llama.cpp loads: a SentencePiece-style
// vocabulary with byte fallback and the chat tokens, random attention and
// feed-forward weights, and an output layer chosen as the test needs.
struct GeneratedLanguageModel {
    // A model whose greedy answer to every prompt (whatever it says, as long
    // as it ends with a line break, as chat prompts do) is `answer`, then the
    // end token. With `endless`, the answer repeats for ever instead.
    // Its layers' outputs are zero, so the next token depends only on the
    // current one: the output layer maps each answer piece to the next.
    static void writeScripted(const std::filesystem::path& file, std::string_view answer, bool endless = false,
                              GeneratedModelShape shape = {});

    // Random weights of `shape`, deterministic for a seed. End and control
    // tokens never win, so greedy generation runs until it is stopped.
    static void writeRandom(const std::filesystem::path& file, GeneratedModelShape shape, std::uint32_t seed);

    // The pieces `answer` is generated in: split before spaces, a piece that
    // would repeat joined to the one before it.
    static std::vector<std::string> answerPieces(std::string_view answer);
};

} // namespace quillotte::testing
