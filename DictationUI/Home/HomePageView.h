#pragma once

#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationUI/Home/HomePageState.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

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
// on a first run the card that says how to dictate. Brought to each new
// state (once no button of it is held down) in place: only the parts whose
// content changed change, and only a text that changed is laid out again;
// the page is built anew when its arrangement changes (a first run, the
// invitation, the first dictation) or the environment does. The live
// waveform goes straight to the hero. Main thread.
class HomePageView final : public QWidget, public EnvironmentAware {
public:
    static constexpr double gridWideFrom = 756;

    explicit HomePageView(HomePageActions actions, QWidget* parent = nullptr);
    ~HomePageView() override;

    // Draws the page again when the state differs from the one drawn.
    void setState(const HomePageState& state);
    const std::optional<HomePageState>& state() const { return state_; }
    void setWaveform(const WaveformSampleBuffer& buffer);
    void setEnvironment(const ViewEnvironment& environment) override;
    // How many times the page was drawn for a new state, and how many of
    // those built it anew.
    int rebuildCount() const { return draws_; }
    int buildCount() const { return builds_; }
    // The guide's pleased moment after a new dictation of the day, timed on
    // the continuous clock through the page's `afterDelay`.
    static constexpr Duration nodDuration = milliseconds(500);
    bool isNodding() const { return nodding_; }
    // Ends the nod as its wait would.
    void finishNodForTesting();

    EditorialPage* page() const { return page_; }
    HomeHeroView* hero() const { return hero_; }
    QAbstractButton* pauseSwitch() const { return pause_; }
    TeachInvitationCard* invitation() const { return invitation_; }
    HomeLeadCard* leadCard() const { return lead_; }
    HomeTodayCard* todayCard() const { return today_; }
    HomeTodayDictationsCard* todayDictations() const { return todayDictations_; }
    bool isFirstRun() const { return arrangement_.isFirstRun; }
    // Whether the last dictation and the Today card stand side by side.
    bool cardsSideBySide() const;

private:
    // What decides which parts the page has.
    struct Arrangement {
        bool isFirstRun = false;
        bool hasLatest = false;
        bool hasFirstDictationCard = false;
        bool showsInvitation = false;
        friend bool operator==(const Arrangement&, const Arrangement&) = default;
    };
    static Arrangement arrangementOf(const HomePageState& state);
    void draw();
    void build();
    void startNod();
    void endNod();
    HomeHeroView* makeHero(const HomePageState& state);

    HomePageActions actions_;
    ViewEnvironment environment_;
    std::optional<HomePageState> state_;
    // The state and the environment the page shows.
    std::optional<HomePageState> drawn_;
    ViewEnvironment drawnEnvironment_;
    Arrangement arrangement_;
    std::optional<WaveformSampleBuffer> waveform_;
    EditorialPage* page_ = nullptr;
    HomeHeroView* hero_ = nullptr;
    QAbstractButton* pause_ = nullptr;
    TeachInvitationCard* invitation_ = nullptr;
    HomeLeadCard* lead_ = nullptr;
    HomeTodayCard* today_ = nullptr;
    HomeTodayDictationsCard* todayDictations_ = nullptr;
    QWidget* grid_ = nullptr;
    // Cancels the wait that ends the nod.
    std::function<void()> cancelNod_;
    RebuildWhenNoButtonIsDown* deferredRebuild_ = nullptr;
    bool nodding_ = false;
    int draws_ = 0;
    int builds_ = 0;
};

} // namespace quillotte
