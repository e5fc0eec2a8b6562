#pragma once

#include "Platform/Speech/SpeechRecognitionSystem.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace quillotte::platform {

// The recogniser of this platform: pocketsphinx with Debian's US English
// model (pocketsphinx-en-us: acoustic model, n-gram model, dictionary). It
// takes 16 kHz mono 16-bit audio. Partial hypotheses after each block are
// the volatile results; an utterance ends at a pause the decoder detects or
// at the end of input, and its hypothesis is final. One idle decoder is kept
// per model (stock, or each custom model's files) for the process's life, so
// only the first session of a setup pays for the model load; rebuilt custom
// model files replace the decoder of their older version. Every decoder
// searches with the process's one copy of the n-gram model
// (PocketsphinxNgramModel), the one the clean-up reads. A custom language model is interpolated with the
// stock one; its vocabulary adds the words the stock dictionary lacks.
// Contextual strings count for the session they are set for: the words of
// the phrases that the dictionary holds become a small n-gram model
// interpolated with the decoder's own (the stock or the custom one), so a
// rare name the speaker keeps in the dictionary is heard more readily.
//
// The decoder normalises each frame by a running mean of the cepstra (the
// microphone's and the room's colour), which it learns from what it hears
// and carries from one utterance to the next. The acoustic model's own
// starting guess is far from a real microphone's (the first words came out
// wrong where the same recording was heard right afterwards), so a session
// on a microphone nothing was learned of yet holds its audio back until its
// first utterance is over (the pause after it is heard; at most three
// seconds of speech) and has given that microphone's mean, then
// decodes it, once, with that mean. Digital silence (blocks of zeros or
// near zero) never feeds a mean: a session that heard nothing else leaves
// what was learned as it was. What was learned is kept per microphone (by
// its stable id) in files across starts; a file that does not read as such
// a mean is ignored.
class PocketsphinxRecognitionSystem final : public SpeechRecognitionSystem {
public:
    static std::filesystem::path defaultModelFolder();
    // The folder holding "en-us/" (acoustic model), "en-us.lm.bin" and
    // "cmudict-en-us.dict"; QUILLOTTE_POCKETSPHINX_MODEL overrides the default.
    // `learnedMeanFile`: where the default input's learned cepstral mean is
    // kept across starts, another microphone's in a file beside it named
    // after its id (the folder is made when needed); empty keeps them for
    // the process only.
    static std::shared_ptr<PocketsphinxRecognitionSystem> make(std::filesystem::path modelFolder = {},
                                                               std::filesystem::path learnedMeanFile = {});
    // Starts loading the stock model of the folder (default as for make) on
    // a thread of its own, so that the load, which takes most of a start,
    // runs while the rest of the program starts. The first decoder a system
    // over the same folder needs (stock, or the base of a custom model) is
    // that one, waited for if it is still loading. The first call counts;
    // later ones do nothing.
    static void loadStockModelAhead(std::filesystem::path modelFolder = {});

    std::optional<std::string> unavailabilityReason() const override;
    std::optional<std::string> supportedLocale(const std::string& identifier) const override;
    std::vector<std::string> supportedLocales() const override;
    std::vector<std::string> installedLocales() const override;
    AudioFormat analyzerFormat() const override;
    std::vector<std::string> supportedPhonemes(const std::string& locale) const override;
    std::string recognizerBuild() const override;
    // Words only: lower case, no marks.
    bool writesPunctuation() const override { return false; }
    tl::expected<std::unique_ptr<SpeechRecognizer>, AnyError> makeRecognizer(const RecognizerSetup& setup) override;

    ~PocketsphinxRecognitionSystem() override;

    // Decoders of this process loaded and not yet freed. A system frees its
    // own when it goes, the surplus ones still waiting to be freed too.
    static std::int64_t decodersAliveForTesting();
    // Waits until as many are alive, their memory given back; false when
    // `limit` passed first.
    static bool waitForDecodersAliveForTesting(std::int64_t count, std::chrono::milliseconds limit);

    struct Impl;

private:
    PocketsphinxRecognitionSystem(std::filesystem::path folder, std::filesystem::path learnedMeanFile);
    std::shared_ptr<Impl> const d;
};

} // namespace quillotte::platform
