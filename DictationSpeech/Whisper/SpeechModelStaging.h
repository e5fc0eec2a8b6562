/*
 * Describes one step towards the model that should be served, as a value the engine can compare,
 * log and act on. WhisperEngine gives plan the stage in its slot, the prepared stages and whether
 * it still holds a session, then branches on the Step that comes back. No function here loads or
 * releases anything, so the caller has to carry the step out and ask again once the state has
 * changed.
 */
#pragma once

#include "DictationSpeech/Whisper/SpeechModelStage.h"

#include <optional>
#include <set>
#include <string_view>
#include <variant>

namespace quillotte {

// The pure decision of a Whisper engine's next model step, from the stage
// served now, the stages whose compiled model is prepared for this system
// build and whether a transcription runs.
struct SpeechModelStaging {
    // Holds exactly one of four cases. LoadToServe is the one with data, so two of those are equal
    // when their stages match, while two steps of another case are equal by case alone.
    struct Step {
        struct LoadToServe {
            static constexpr std::string_view name = "loadToServe";
            SpeechModelStage stage;
            friend bool operator==(const LoadToServe&, const LoadToServe&) = default;
        };
        struct SpecialiseInTheBackground {
            static constexpr std::string_view name = "specialiseInTheBackground";
            friend bool operator==(SpecialiseInTheBackground, SpecialiseInTheBackground) = default;
        };
        struct ReleaseThenLoadTheNeuralEngine {
            static constexpr std::string_view name = "releaseThenLoadTheNeuralEngine";
            friend bool operator==(ReleaseThenLoadTheNeuralEngine, ReleaseThenLoadTheNeuralEngine) = default;
        };
        struct Nothing {
            static constexpr std::string_view name = "nothing";
            friend bool operator==(Nothing, Nothing) = default;
        };
        using Value = std::variant<LoadToServe, SpecialiseInTheBackground, ReleaseThenLoadTheNeuralEngine, Nothing>;
        Value value;

        static Step loadToServe(SpeechModelStage stage) { return {LoadToServe{stage}}; }
        static Step specialiseInTheBackground() { return {SpecialiseInTheBackground{}}; }
        static Step releaseThenLoadTheNeuralEngine() { return {ReleaseThenLoadTheNeuralEngine{}}; }
        static Step nothing() { return {Nothing{}}; }
        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value); }
        // The pointer reaches into this Step and is null for another case, so it must not outlive
        // the Step it came from.
        template <class Case>
        const Case* getIf() const { return std::get_if<Case>(&value); }
        friend bool operator==(const Step&, const Step&) = default;
    };

    // The two steps of a swap, in the order they happen.
    enum class SwapStep { releaseTheGraphicsCopy, loadTheNeuralEngineCopy };

    // An empty serving means that no stage is served, which differs from an empty prepared set: a
    // graphics model can be serving while no neural engine copy is prepared.
    static Step plan(std::optional<SpeechModelStage> serving, const std::set<SpeechModelStage>& prepared,
                     bool transcriptionRunning);
    static SpeechModelStage stageToLoad(std::optional<SpeechModelStage> serving,
                                        const std::set<SpeechModelStage>& prepared);
};

inline std::string_view caseName(const SpeechModelStaging::Step& step) { return variantCaseName(step.value); }

} // namespace quillotte

template <>
struct quillotte::EnumTable<quillotte::SpeechModelStaging::SwapStep> {
    using E = quillotte::SpeechModelStaging::SwapStep;
    static constexpr std::array entries{EnumEntry{E::releaseTheGraphicsCopy, "releaseTheGraphicsCopy"},
                                        EnumEntry{E::loadTheNeuralEngineCopy, "loadTheNeuralEngineCopy"}};
};
template <>
struct quillotte::RawValueTable<quillotte::SpeechModelStaging::SwapStep>
    : CaseNameRawValues<quillotte::SpeechModelStaging::SwapStep> {};
