#pragma once

#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachPathView.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QScrollArea;

namespace quillotte {

class ChaptersListView;

// The deep set's page: the hero card (level, chapter, sentences, the
// coverage ring, continue and stop) over the chapters list, and the level
// path beside them from a content width of 756 points, under them below it.
// Return continues. The hero's texts follow the text size of each
// environment it is given. Main thread.
class VoiceSplitView final : public QWidget, public EnvironmentAware {
public:
    static constexpr double wideThreshold = PathMetrics::splitWidth;
    static constexpr double leftColumnWidth = 330;
    // Between the scrolling left column and its scroll bar.
    static constexpr double scrollBarGap = 12;

    struct Content {
        std::int64_t level = 1;
        // The sentences recorded (a skipped one is not), of the course's total.
        std::int64_t answeredSentences = 0;
        std::int64_t sentenceTotal = 300;
        std::int64_t coveredSounds = 0;
        std::vector<PathLevel> levels;
        std::optional<std::vector<PathLevel>> pathLevels;
        bool pathScrolls = true;
        double contentWidth = wideThreshold;
        std::function<void()> onContinue;
        std::function<void()> onStop;
        std::function<void(std::int64_t)> onOpenLevel;
    };

    explicit VoiceSplitView(Content content, QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;

    bool isWide() const { return content_.contentWidth >= wideThreshold; }
    // The hero title: the chapter's name and a full stop.
    static std::string heroTitle(std::int64_t level);
    QWidget* leftColumn() const { return left_; }
    QWidget* pathColumn() const { return pathColumn_; }
    TeachPathView* path() const { return path_; }
    // The scroll view the path moves in: its own beside the left column, the
    // one it shares with the column under it; none when the path does not scroll.
    QScrollArea* pathScroll() const { return scroll_; }
    QAbstractButton* continueButton() const { return continue_; }
    QAbstractButton* stopButton() const { return stop_; }
    const ChaptersListView* chapters() const { return chapters_; }

private:
    Content content_;
    TeachLayout::EnvironmentStyles styles_;
    QWidget* left_;
    QWidget* pathColumn_;
    TeachPathView* path_;
    QScrollArea* scroll_ = nullptr;
    QScrollArea* leftScroll_ = nullptr;
    QAbstractButton* continue_;
    QAbstractButton* stop_;
    ChaptersListView* chapters_;
};

} // namespace quillotte
