#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Teach/TeachTake.h"
#include "DictationCore/Teach/VoiceSentence.h"
#include "DictationUI/Guide/GuideExpression.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Where the reading of the current sentence is.
enum class TeachSessionPhase { ready, hearing, recording, kept, reading };

template <>
struct EnumTable<TeachSessionPhase> {
    using E = TeachSessionPhase;
    static constexpr std::array entries{EnumEntry{E::ready, "ready"}, EnumEntry{E::hearing, "hearing"},
                                        EnumEntry{E::recording, "recording"}, EnumEntry{E::kept, "kept"},
                                        EnumEntry{E::reading, "reading"}};
};

// The place of a deep-set level, for the eyebrow above its sentences.
struct TeachLevelPlace {
    std::int64_t number = 0;
    std::int64_t chapter = 0;
    friend bool operator==(const TeachLevelPlace&, const TeachLevelPlace&) = default;
};

// One pass over a set of training sentences: which sentence the reader is
// on, in which phase its reading is, and what became of each sentence so
// far (kept with its peak level, or skipped). The recording controller
// writes the phase while a take is heard and recorded, so the guide listens
// while the reader speaks. Main thread only; every field is observable.
class TeachSession {
public:
    using Outcomes = std::map<std::int64_t, TeachOutcome>;
    using Peaks = std::map<std::int64_t, double>;

    // The start index is clamped into the set (0 for an empty set). A level
    // of the deep set gives its place, so its eyebrow can name it.
    TeachSession(std::vector<VoiceSentence> sentences, std::int64_t startIndex, bool hearsFirst,
                 std::optional<TeachLevelPlace> level = std::nullopt);

    Observable<std::vector<VoiceSentence>> sentences;
    Observable<std::int64_t> index;
    Observable<TeachSessionPhase> phase{TeachSessionPhase::ready};
    // Every write notifies, even of the same value.
    Observable<Outcomes, Notify::always> outcomes;
    Observable<Peaks, Notify::always> peaks;
    Observable<bool> hearsFirst;

    std::optional<VoiceSentence> current() const;
    std::int64_t count() const;
    bool isShortSet() const;
    bool isLast() const;
    std::int64_t keptCount() const;
    std::int64_t skippedCount() const;
    std::int64_t answeredCount() const;
    // "Next", or on the last sentence "See the map" (short set) or "Finish the level".
    std::string advanceTitle() const;
    // The short set's "Sentence n of 20", or a level's number, chapter and
    // sentence; "Next" for any other set.
    std::string eyebrow() const;
    std::string stripAccessibilityText() const;
    GuideExpression guideExpression() const;

    void startHearing() { phase.set(TeachSessionPhase::hearing); }
    void startRecording() { phase.set(TeachSessionPhase::recording); }
    void startReading() { phase.set(TeachSessionPhase::reading); }
    void returnToReady() { phase.set(TeachSessionPhase::ready); }
    // Records the outcome and peak; the current sentence's phase becomes kept.
    void markKept(std::int64_t i, double peak);
    void keepCurrent(double peak) { markKept(index.get(), peak); }
    void markSkipped(std::int64_t i);
    // Puts a sentence's entries back (none removes them); the current
    // sentence loses its kept phase when its outcome went.
    void restore(std::optional<TeachOutcome> outcome, std::optional<double> peak, std::int64_t i);
    void skip();
    void advance();

private:
    std::optional<TeachLevelPlace> level_;
};

} // namespace quillotte
