#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quillotte::testing {

// A ggml Whisper model of random weights in the large-v3 family (128 mel
// bins, the 51,866-token multilingual vocabulary with its special ids),
// whose decoder is built so that, after the prompt <|startoftranscript|>
// <|en|> <|transcribe|>, every window decodes <|0.00|>, each word (one
// token, written with a leading space), <|endSeconds|>, end of text; the
// audio does not matter, but the encoder runs at the full cost of its shape.
struct GeneratedCoreAIModel {
    struct Shape {
        int audioState = 64;
        int audioHeads = 1;
        int audioLayers = 1;
        int textState = 64; // equal to audioState, as whisper.cpp requires
        int textHeads = 1;
        int textLayers = 4;
        int mels = 128;
    };
    struct Script {
        std::vector<std::string> words{"hello", "world"};
        double endSeconds = 1.0;
    };

    static constexpr int vocabularySize = 51866;
    static constexpr int endOfText = 50257;
    static constexpr int startOfTranscript = 50258;
    static constexpr int english = 50259;
    static constexpr int transcribe = 50360;
    static constexpr int timeBegin = 50365;
    // The id of each word of the script, in order of first use, from 256 on.
    static std::vector<int> wordIds(const Script& script);

    static void writeModel(const std::filesystem::path& file, const Shape& shape, const Script& script);
    // The vocabulary as "WhisperVocabulary.json" holds it: every id's text in
    // the byte alphabet, the special tokens as themselves.
    static std::string vocabularyJson(const Script& script);
    // A model pair folder: "manifest.json" with the packages' digests, and
    // "encoder.aimodel" and "decoder.aimodel", each holding "function.json"
    // and a copy of the model as "model.bin".
    static void writePair(const std::filesystem::path& folder, const Shape& shape, const Script& script,
                          const std::string& variant = "whisper-large-v3-turbo-q6");
};

} // namespace quillotte::testing
