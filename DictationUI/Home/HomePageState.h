#pragma once

#include "DictationCore/Insights/Facts/InsightsFacts.h"
#include "DictationCore/Support/Duration.h"
#include "DictationData/Records/DictationRecord.h"
#include "DictationUI/Home/HomePageRules.h"
#include "DictationUI/Home/HomeStatus.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace quillotte {

// Everything the home page shows, as values: the headline, today's numbers
// and records from the home model, and a few facts of the session and the
// settings. The page is drawn again from a new value; the live waveform
// goes to the hero on its own.
struct HomePageState {
    HomeStatus status;
    bool isListening = false;
    bool isPaused = false;
    std::optional<InsightsFacts> facts;
    std::int64_t todayWordCount = 0;
    std::int64_t todayDictationCount = 0;
    std::optional<double> todayWordsPerMinute;
    std::vector<DictationRecord> todayRecords;
    std::optional<DictationRecord> latestRecord;
    std::string lastInsertedText;
    // The model has a history to read, and has read it once.
    bool hasHistory = false;
    bool hasLoaded = false;
    bool showsInvitation = false;
    bool showsGuide = true;
    std::string triggerName;
    // The times of day, and the names of applications, as shown.
    std::function<std::string(const DictationRecord&)> timeOf;
    std::function<std::string(const std::string& bundleIdentifier)> appName;

    friend bool operator==(const HomePageState& a, const HomePageState& b) {
        return a.status == b.status && a.isListening == b.isListening && a.isPaused == b.isPaused &&
               a.facts == b.facts && a.todayWordCount == b.todayWordCount &&
               a.todayDictationCount == b.todayDictationCount && a.todayWordsPerMinute == b.todayWordsPerMinute &&
               HomePageRules::samePageFields(a.todayRecords, b.todayRecords) &&
               HomePageRules::samePageFields(a.latestRecord, b.latestRecord) &&
               a.lastInsertedText == b.lastInsertedText && a.hasHistory == b.hasHistory &&
               a.hasLoaded == b.hasLoaded && a.showsInvitation == b.showsInvitation &&
               a.showsGuide == b.showsGuide && a.triggerName == b.triggerName;
    }
};

// What the page's controls ask for; each may be empty.
struct HomePageActions {
    std::function<void(HomeStatus::Action)> perform;
    // Starts (or, while listening, stops) a hands-free dictation.
    std::function<void()> startOrStop;
    std::function<void(bool paused)> setPaused;
    std::function<void()> acceptInvitation;
    std::function<void()> declineInvitation;
    std::function<void(const std::string& text)> copy;
    // The share menu of the last dictation: the text handed to the
    // desktop's mail application, or saved as a text file.
    std::function<void(const std::string& text)> shareByEmail;
    std::function<void(const std::string& text)> saveAsText;
    std::function<void()> openHistory;
    // The control that picks the writing kind of the next dictation; none
    // until the application has one.
    std::function<QWidget*()> makeKindControl;
    // Asked with today's "YYYY-MM-DD": true for the first flame of the day
    // that may bounce.
    std::function<bool(const std::string& day)> claimFlameBounce;
    // Calls `done` on the main thread once `delay` has passed on the
    // continuous clock; the function it gives back cancels the wait, after
    // which `done` is never called. None: the guide gives no nod.
    std::function<std::function<void()>(Duration delay, std::function<void()> done)> afterDelay;
};

} // namespace quillotte
