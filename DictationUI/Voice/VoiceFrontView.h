#pragma once

#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/LevelTileView.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachScreenCopy.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace quillotte {

class GuideView;
class SettingsSwitchRow;

// The Voice page's front: the short set's card (its strip, the guide, the
// way to the sound map and Start, which Return runs), the switch that has
// each sentence read aloud first, and the deep set's card. Keeps no state;
// its texts follow the text size of each environment it is given. Main
// thread.
class VoiceFrontView final : public QWidget, public EnvironmentAware {
public:
    static constexpr double wideThreshold = PathMetrics::splitWidth;

    struct Content {
        bool hearsFirst = true;
        std::function<void(bool)> onHearsFirst;
        std::vector<std::int64_t> words;
        std::int64_t done = 0;
        std::int64_t level = 1;
        std::int64_t answeredSentences = 0;
        std::vector<LevelTileStroke> strokes;
        // What the deep set holds here, for its card's line.
        TeachCourseSize course;
        double contentWidth = wideThreshold;
        std::function<void()> onStart;
        std::function<void()> onOpenDeepSet;
        // None: no way to the map.
        std::function<void()> onSeeMap;
    };

    explicit VoiceFrontView(Content content, QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;

    // "Not started" before any sentence, else the level and its chapter; the
    // count of levels only while the course walks all of them.
    static std::string deepSetEyebrow(std::int64_t level, std::int64_t answeredSentences,
                                      const TeachCourseSize& course = {});
    // Five strokes of lengths 0.4, 0.7, 1, 0.4, 0.7 without outcomes.
    static const std::vector<LevelTileStroke>& placeholderStrokes();

    bool isWide() const { return content_.contentWidth >= wideThreshold; }
    QAbstractButton* startButton() const { return start_; }
    QAbstractButton* seeMapButton() const { return seeMap_; }
    QAbstractButton* openDeepSetButton() const { return openDeep_; }
    const GuideView* guide() const { return guide_; }
    const LevelTileView* tile() const { return tile_; }
    SettingsSwitchRow* hearFirstRow() const { return hearFirst_; }

private:
    QWidget* shortSetCard();
    QWidget* hearFirstRows();
    QWidget* deepSetCard();

    Content content_;
    TeachLayout::EnvironmentStyles styles_;
    QAbstractButton* start_ = nullptr;
    QAbstractButton* seeMap_ = nullptr;
    QAbstractButton* openDeep_ = nullptr;
    GuideView* guide_ = nullptr;
    LevelTileView* tile_ = nullptr;
    SettingsSwitchRow* hearFirst_ = nullptr;
};

} // namespace quillotte
