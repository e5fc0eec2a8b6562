#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quillotte::testing {

// The shape of a Whisper model in ggml's terms. English-only vocabulary.
struct WhisperModelShape {
    int vocab = 51864;
    int audioContext = 1500;
    int state = 64;
    int heads = 1;
    int layers = 1;
    int textContext = 448;
    int mels = 80;

    static WhisperModelShape small() { return {}; }
    static WhisperModelShape tinyEn() { return {51864, 1500, 384, 6, 4, 448, 80}; }
    static WhisperModelShape baseEn() { return {51864, 1500, 512, 8, 6, 448, 80}; }
};

// Writes a ggml Whisper model of random weights that whisper.cpp loads and
// runs at the full cost of its shape. Its decoder is built so that every
// window decodes the same words: <|0.00|>, each word (one token of the
// vocabulary, written with a leading space), <|endSeconds|>, end of text;
// the audio does not matter. The vocabulary holds every single byte (" "
// among them), the words and empty tokens.
struct GeneratedWhisperModel {
    struct Script {
        std::vector<std::string> words{"hello", "world"};
        double endSeconds = 1.0;
    };

    static void write(const std::filesystem::path& file, const WhisperModelShape& shape, const Script& script,
                      std::uint32_t seed = 7);

    // A model folder: the file as the folder's model file.
    static std::filesystem::path writeFolder(const std::filesystem::path& folder, const WhisperModelShape& shape,
                                             const Script& script);

    // The bytes of the same model, for serving.
    static std::string bytes(const WhisperModelShape& shape, const Script& script, std::uint32_t seed = 7);
};

} // namespace quillotte::testing
