#pragma once

#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationUI/Home/HomePageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <optional>

class QAbstractButton;
class QVariantAnimation;

namespace quillotte {

class EditorialPage;
class HomeHeroView;
class HomeLeadCard;
class HomeTodayCard;
class HomeTodayDictationsCard;
class RebuildWhenNoButtonIsDown;
class TeachInvitationCard;

// The home page: the hero with the headline, the pause switch, the
// voice-training invitation when it is due, then the last dictation beside
// (from 756 points) or over the Today card and today's other dictations, or
// on a first run the card that says how to dictate. Drawn anew from each
// new state (once no button of it is held down); the live waveform goes
// straight to the hero. Main thread.
class HomePageView final : public QWidget, public EnvironmentAware {
public:
    static constexpr double gridWideFrom = 756;

    explicit HomePageView(HomePageActions actions, QWidget* parent = nullptr);

    // Draws the page again when the state differs from the one drawn.
    void setState(const HomePageState& state);
    const std::optional<HomePageState>& state() const { return state_; }
    void setWaveform(const WaveformSampleBuffer& buffer);
    void setEnvironment(const ViewEnvironment& environment) override;
    int rebuildCount() const { return rebuilds_; }
    // The guide's pleased moment after a new dictation of the day.
    static constexpr int nodMilliseconds = 500;
    bool isNodding() const { return nodding_; }
    void finishNodForTesting();

    EditorialPage* page() const { return page_; }
    HomeHeroView* hero() const { return hero_; }
    QAbstractButton* pauseSwitch() const { return pause_; }
    TeachInvitationCard* invitation() const { return invitation_; }
    HomeLeadCard* leadCard() const { return lead_; }
    HomeTodayCard* todayCard() const { return today_; }
    HomeTodayDictationsCard* todayDictations() const { return todayDictations_; }
    bool isFirstRun() const { return isFirstRun_; }
    // Whether the last dictation and the Today card stand side by side.
    bool cardsSideBySide() const;

private:
    void rebuild();

    HomePageActions actions_;
    ViewEnvironment environment_;
    std::optional<HomePageState> state_;
    std::optional<WaveformSampleBuffer> waveform_;
    EditorialPage* page_ = nullptr;
    HomeHeroView* hero_ = nullptr;
    QAbstractButton* pause_ = nullptr;
    TeachInvitationCard* invitation_ = nullptr;
    HomeLeadCard* lead_ = nullptr;
    HomeTodayCard* today_ = nullptr;
    HomeTodayDictationsCard* todayDictations_ = nullptr;
    QWidget* grid_ = nullptr;
    QVariantAnimation* nod_ = nullptr;
    RebuildWhenNoButtonIsDown* deferredRebuild_ = nullptr;
    bool nodding_ = false;
    bool isFirstRun_ = false;
    int rebuilds_ = 0;
};

} // namespace quillotte
