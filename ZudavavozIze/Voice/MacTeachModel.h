#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Teach/ShortSetMap.h"
#include "DictationCore/Teach/TeachFlow.h"
#include "DictationCore/Teach/TeachPathState.h"
#include "DictationCore/Teach/TeachSet.h"
#include "DictationCore/Teach/TeachTakeStoring.h"
#include "DictationCore/Teach/TeachTaking.h"
#include "DictationCore/Teach/VoiceScore.h"
#include "DictationCore/Teach/VoiceSets.h"
#include "DictationUI/Teach/LevelMoment.h"
#include "DictationUI/Teach/SoundMapModel.h"
#include "DictationUI/Teach/TeachPathView.h"
#include "DictationUI/Teach/TeachRecordingController.h"
#include "DictationUI/Teach/TeachScreenCopy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace quillotte {

// The flow of the voice-training course on the Voice page: which page is up,
// every take stored so far, the set being recorded with its controller, the
// short set's map and the sound-map model over it, the celebration of a
// level just finished and a start held back for the preflight screen. It
// stores nothing itself: takes go through the controller into `store` and
// are read back here; the map's fixes go through `mapWriter`.
//
// Main thread only. Its three waits (finishing a set, leaving one, the
// celebration) are main-thread tasks that hold the model weakly.
class MacTeachModel : public std::enable_shared_from_this<MacTeachModel> {
public:
    // A start that waits for the preflight screen.
    struct HeldStart {
        struct Short {
            static constexpr std::string_view name = "short";
            bool hearsFirst = false;
            friend bool operator==(Short, Short) = default;
        };
        struct Level {
            static constexpr std::string_view name = "level";
            std::int64_t level = 0;
            bool hearsFirst = false;
            friend bool operator==(Level, Level) = default;
        };
        std::variant<Short, Level> value;
        static HeldStart shortSet(bool hearsFirst) { return {Short{hearsFirst}}; }
        static HeldStart level(std::int64_t level, bool hearsFirst) { return {Level{level, hearsFirst}}; }
        friend bool operator==(const HeldStart&, const HeldStart&) = default;
    };

    struct Environment {
        MainExecutor& main;
        // The celebration's pauses.
        ContinuousClock& clock;
        // The date a take is stamped with.
        std::function<Date()> now;
    };

    static constexpr std::int64_t lastLevel = 60;

    // `sets` defaults to the built-in sentence sets. The main executor and clocks are passed in because here they
    // are the runtime's stand-ins for the main actor and the system clocks, which a test replaces.
    static std::shared_ptr<MacTeachModel> make(Environment environment,
                                               std::optional<VoiceSets> sets = VoiceSets::fromResource());

    Observable<TeachFlow> flow{TeachFlow{TeachPage::front(), false, 1}};
    Observable<TeachPathState> path;
    Observable<TeachSet> sessionSet{TeachSet::shortSet()};
    Observable<std::optional<ShortSetMap>> shortMap;
    Observable<std::shared_ptr<SoundMapModel>, Notify::byIdentity> mapModel;
    std::shared_ptr<SoundMapWriter> mapWriter;
    Observable<std::set<std::string>> knownWords;
    Observable<std::set<std::string>> knownPairs;
    Observable<std::shared_ptr<TeachRecordingController>, Notify::byIdentity> recording;
    Observable<std::shared_ptr<LevelMoment>, Notify::byIdentity> moment;
    std::shared_ptr<TeachTaking> taker;
    std::shared_ptr<TeachTakeStoring> store;
    Observable<bool> showsPreflight{false};
    Observable<TeachPreflightGate> preflight;
    Observable<std::optional<HeldStart>> heldStart;
    Observable<bool> isFinishingTheSet{false};
    // Why a set did not start (no place for takes, no recorder); cleared when
    // one starts. Without it the page would stand on a session that cannot
    // record, a failure shown as a start.
    Observable<std::optional<std::string>> problem;
    // Said when a set cannot start for want of a store or a recorder.
    std::string missingStoreReason;
    std::string missingTakerReason;

    const std::optional<VoiceSets>& sets() const { return sets_; }

    void startShortSet(bool hearsFirst);
    void startLevel(std::int64_t level, bool hearsFirst);
    void startHeldSet();
    void beginRecording(std::shared_ptr<TeachSession> session);
    void finishTheSet();
    void completeSet();
    void closeSession();
    void reloadPath();
    void refreshMap();
    void openMap();
    void continueFromLevelCard(bool hearsFirst);
    void leaveLevelCard();

    std::vector<PathLevel> pathLevels() const;
    PathLevel pathLevel(std::int64_t level) const;

    // The course walks only the levels that have sentences to read: on this
    // computer the adaptive chapters (levels 41 to 55) and the last list
    // (level 60) have none, so they are passed over and the course ends
    // where the sentences end. Walked into, such a level would open a
    // session that can be neither recorded nor finished; the path, the
    // level cards, the celebration's end and the current level follow.
    bool hasSentences(std::int64_t level) const;
    // The first level after `level` with sentences; none past the last one.
    std::optional<std::int64_t> nextLevelWithSentences(std::int64_t level) const;
    // Every level with sentences has five latest takes.
    bool isCourseDone() const;

    // The numbers the pages show, from `path`.
    // The first level of 1 to 60 with sentences and fewer than five latest
    // takes; 60 when all have five.
    std::int64_t currentLevel() const;
    std::int64_t answeredSentences() const;
    // The deep set's sentences whose latest take was recorded and kept (a
    // skipped one is answered, not recorded), and how many sentences its
    // levels hold here (levels without sentences are passed over).
    std::int64_t recordedSentences() const;
    std::int64_t sentenceTotal() const;
    // The sentences, the levels that have any and whether chapters 9 to 11 do.
    TeachCourseSize courseSize() const;
    // The last level that has sentences to read; 0 without any.
    std::int64_t lastLevelWithSentences() const;
    std::int64_t coveredSounds() const;
    std::int64_t recordedMinutes() const;
    SoundCoverage coverage() const;
    VoiceScore score(std::int64_t words, std::int64_t pairs, const std::string& firstName) const;
    // How many fewer words the deep set's second reading of the short set
    // (levels 56 to 59) missed than the short set itself; below 0 when it
    // missed more, 0 until both readings have takes.
    std::int64_t measuredChange() const;

private:
    MacTeachModel(Environment environment, std::optional<VoiceSets> sets);
    bool holdsForPreflight(HeldStart start);
    static Task<void> finishing(std::weak_ptr<MacTeachModel> weak, std::shared_ptr<TeachRecordingController> controller);
    static Task<void> closing(std::weak_ptr<MacTeachModel> weak, std::shared_ptr<TeachRecordingController> controller,
                              bool wasShortSet);
    static Task<void> celebrating(std::weak_ptr<MacTeachModel> weak, std::shared_ptr<LevelMoment> moment);

    // Open like the path's rule: the level with sentences before it is
    // done, and from level 41 on every level of 1 to 40 that has sentences.
    bool isUnlocked(std::int64_t level) const;

    Environment env_;
    std::optional<VoiceSets> sets_;
    // The plan's levels, made once from the sets.
    std::vector<VoiceLevel> plan_;
};

// The chapter of a level: (level - 1) / 5 + 1, within 1 and 12.
std::int64_t teachChapterOf(std::int64_t level);

} // namespace quillotte
