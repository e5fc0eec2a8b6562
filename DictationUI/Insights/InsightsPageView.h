#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationUI/Insights/InsightsPageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Share/ShareCardContent.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>

class QAbstractButton;
class QResizeEvent;
class QSpinBox;

namespace quillotte {

class EditorialPage;
class RebuildWhenNoButtonIsDown;
class StreakSharePanel;

// The Insights page: the milestone moment when there is one, the tabs "Your
// usage" and "Your voice", the chosen tab and the privacy line. Draws the
// state it is given (once no button of it is down) and hands the user's few actions back; it loads nothing
// and computes no statistic. A failed read shows what went wrong with a way
// to try again; an empty history says how to start. Main thread.
class InsightsPageView final : public QWidget, public EnvironmentAware {
public:
    // Raw values "usage" and "voice".
    enum class Tab { usage, voice };
    // "Your usage", "Your voice".
    static const char* segmentLabel(Tab tab);

    struct Actions {
        std::function<void()> retry;
        std::function<void(std::int64_t)> setTypingBaseline;
        std::function<void()> writeVoiceSummary;
        std::function<void()> milestoneDone;
        // Once a day: true for the first flame of the day that may bounce.
        std::function<bool(const std::string& day)> claimFlameBounce;
    };

    explicit InsightsPageView(Actions actions, QWidget* parent = nullptr);
    ~InsightsPageView() override;

    void setState(InsightsPageState state);
    const InsightsPageState& state() const { return state_; }
    void setEnvironment(const ViewEnvironment& environment) override;

    void showTab(Tab tab);
    Tab tab() const { return tab_; }
    // Opens the share panel (a window-modal sheet, without a nested loop).
    void share(const ShareCardContent& content);
    StreakSharePanel* sharePanel() const { return panel_; }

    EditorialPage* page() const { return page_; }
    QWidget* spinner() const { return spinner_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void placeSpinner();
    QWidget* usageTab();
    QWidget* voiceTab();
    QWidget* tabControl();

    Actions actions_;
    InsightsPageState state_;
    ViewEnvironment environment_;
    Tab tab_ = Tab::usage;
    EditorialPage* page_ = nullptr;
    QWidget* spinner_ = nullptr;
    StreakSharePanel* panel_ = nullptr;
    RebuildWhenNoButtonIsDown* deferredRebuild_ = nullptr;
    // The key of the milestone whose moment has played on this page.
    std::string playedMilestone_;
    // The page showed loaded figures on screen: the views made for a later
    // state show theirs at once, their entrances played with the first ones.
    bool shownLoaded_ = false;
};

template <>
struct EnumTable<InsightsPageView::Tab> {
    static constexpr std::array entries{EnumEntry{InsightsPageView::Tab::usage, "usage"},
                                        EnumEntry{InsightsPageView::Tab::voice, "voice"}};
};
template <>
struct RawValueTable<InsightsPageView::Tab> : CaseNameRawValues<InsightsPageView::Tab> {};

} // namespace quillotte
