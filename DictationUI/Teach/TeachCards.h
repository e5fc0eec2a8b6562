#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/LevelMoment.h"
#include "DictationUI/Teach/LevelTileView.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachScreenCopy.h"

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillotte {

class AnimatedValue;
class CelebrationBurst;
class GuideView;
class TextBlock;

// The tile of the level card and the splash.
namespace TeachCardTile {
inline constexpr double width = 96;
inline constexpr double height = 80;
inline constexpr double radius = 20;
} // namespace TeachCardTile

// The card shown when a level is finished: its eyebrow, title and line,
// the done tile in front of the celebration burst with the guide beside it,
// a hairline, the sounds covered and the host's buttons. Main thread.
class LevelCompleteCard final : public QWidget, public EnvironmentAware {
public:
    struct Content {
        std::int64_t level = 1;
        // The fields of where the course goes on and of its size: where some
        // levels have no sentences here, "the next level" and 300 would be untrue.
        // Where the course goes on; 0: the level after.
        std::int64_t nextLevel = 0;
        std::string chapterName;
        bool wasFiveForFive = false;
        // Recorded, of the course's total; its last level with sentences.
        std::int64_t sentencesDone = 0;
        std::int64_t sentenceTotal = 300;
        std::int64_t lastLevel = 60;
        std::int64_t coveredSounds = 0;
        std::vector<LevelTileStroke> strokes;
        double burstAmount = 0;
        bool guideIsCelebrating = true;
    };
    LevelCompleteCard(Content content, QWidget* buttons, QWidget* parent = nullptr);
    ~LevelCompleteCard() override;
    TeachScreenCopy copy() const;
    // Stands the burst at `amount` at once.
    void setBurstAmount(double amount);
    void setGuideIsCelebrating(bool celebrating);
    // From now on the burst and the guide's face follow the moment as it
    // plays: the burst moves to each new amount along the moment's motion.
    void follow(std::shared_ptr<LevelMoment> moment);
    const GuideView* guide() const { return guide_; }
    const CelebrationBurst* burst() const { return burst_; }
    bool isMovingBurst() const;
    // Puts the burst's running motion at `seconds` after it started.
    void seekBurstForTesting(double seconds);
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    Content content_;
    CelebrationBurst* burst_;
    GuideView* guide_;
    std::unique_ptr<AnimatedValue> burstMotion_;
    TeachLayout::EnvironmentStyles styles_;
    std::shared_ptr<LevelMoment> moment_;
    std::vector<Subscription> watch_;
};

// The splash after level 60: the date, the big 300, the guide and the last
// tile, the sounds covered and the host's buttons. Main thread.
class AllDoneSplash final : public QWidget, public EnvironmentAware {
public:
    struct Content {
        std::string date;
        std::int64_t minutes = 0;
        std::int64_t coveredSounds = 0;
        bool isPhone = false;
        std::vector<LevelTileStroke> strokes;
        // The sentences recorded (the big number), of the course's total; 300
        // would be untrue where some levels have no sentences here.
        std::int64_t recorded = 300;
        std::int64_t sentenceTotal = 300;
    };
    AllDoneSplash(Content content, QWidget* buttons, QWidget* parent = nullptr);
    TeachScreenCopy copy() const;
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    Content content_;
    TeachLayout::EnvironmentStyles styles_;
    TextBlock* number_;
};

// One page of a carousel: the host's eyebrow, the page's title and line,
// and the host's graphic. Main thread.
class TeachCarouselPage final : public QWidget, public EnvironmentAware {
public:
    TeachCarouselPage(const std::string& eyebrow, const TeachCarousels::Page& page, QWidget* graphic,
                      QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;

private:
    TeachLayout::EnvironmentStyles styles_;
};

} // namespace quillotte
