#pragma once

// A year of realistic dictations written through the real history store:
// a heavy first run of 45 days (over the spring change of clocks in New
// York), then weeks of five days on and two off, and a last run of twelve
// days up to today with one missed day a rest day bridges. Several apps and
// kinds, lower-case recogniser text, corrections in the last weeks. Over
// 5,000 dictations, with the best day and the longest streak among the
// oldest rows.

#include "DictationCore/Calendar/Calendar.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace quillotte::testing {

struct InsightsYear {
    static constexpr std::int64_t days = 365;
    static constexpr std::int64_t longestRun = 45;
    static constexpr std::int64_t lastRunStart = days - 12;
    static constexpr std::int64_t lastRunGap = days - 4;
    static constexpr std::int64_t bestDayIndex = 3;

    static TimeZone zone() { return *TimeZone::named("America/New_York"); }
    static Calendar calendar() { return Calendar::gregorian(zone()); }
    static DayKey dayAt(std::int64_t index) {
        DayKey day{2025, 3, 1};
        for (std::int64_t i = 0; i < index; ++i) day = day.next(calendar());
        return day;
    }
    static DayKey today() { return dayAt(days - 1); }
    static Date noonToday() { return *today().date(calendar()); }

    static bool isActive(std::int64_t d) {
        if (d < longestRun) return true;
        if (d >= lastRunStart) return d != lastRunGap;
        if (d == longestRun || d == longestRun + 1) return false; // two days off end the first run
        return (d - longestRun) % 7 < 5;
    }
    static std::int64_t dictationsOn(std::int64_t d) {
        if (d == bestDayIndex) return 60;
        if (d < longestRun) return 30;
        return 12 + d % 9;
    }

    static DictationDraft draft(std::int64_t d, std::int64_t n) {
        static const std::array<const char*, 8> sentences{
            "send the report to the team before lunch and ask about the budget",
            "can you check whether the build passed on the main branch",
            "remind me to call the dentist tomorrow morning",
            "the meeting moved to thursday at three so please update the invite",
            "write a short summary of the last sprint for the newsletter",
            "i think we should really try the new layout on the landing page",
            "thanks for the notes i will read them tonight",
            "explain how the caching layer works in two paragraphs",
        };
        static const std::array<std::pair<const char*, const char*>, 5> apps{{
            {"org.mozilla.firefox", "aiPrompt"},
            {"org.gnome.Evolution", "email"},
            {"com.slack.Slack", "workChat"},
            {"org.gnome.TextEditor", "prose"},
            {"org.gnome.Terminal", "codeAndTerminal"},
        }};
        const DayKey day = dayAt(d);
        DictationDraft draft;
        draft.identifier = Uuid::random();
        draft.createdAt = *calendar().date(DateComponents{day.year, day.month, day.day, 7 + n % 14, (n * 7) % 60, 0});
        draft.timeZone = zone();
        std::string text = sentences[static_cast<std::size_t>((d + n) % sentences.size())];
        if (d == bestDayIndex) text += " and then read the whole thing back to me one more time";
        draft.rawTranscript = draft.cleanedText = draft.insertedText = text;
        const auto& app = apps[static_cast<std::size_t>((d * 3 + n) % apps.size())];
        draft.targetBundleIdentifier = app.first;
        draft.appCategory = app.second;
        draft.holdDuration = milliseconds(4000 + (n % 5) * 500);
        // Every seventh dictation has no measured speech: its hold counts.
        if (n % 7 != 0) draft.speechDuration = milliseconds(3000 + (n % 4) * 700);
        draft.speechEngineIdentifier = "apple.speech-transcriber";
        draft.cleanupEngineIdentifier = "rule-based";
        draft.insertionStrategy = "paste";
        draft.wordsCorrectedCount = n % 11 == 0 ? 1 : 0;
        draft.dictionaryFixCount = n % 13 == 0 ? 1 : 0;
        draft.sourceDeviceName = "Mac";
        return draft;
    }

    // Writes the year into the store: every draft, then a correction on
    // every tenth dictation of the last 60 days.
    static void write(ManualScheduler& scheduler, HistoryStore& store) {
        for (std::int64_t d = 0; d < days; ++d) {
            if (!isActive(d)) continue;
            for (std::int64_t n = 0; n < dictationsOn(d); ++n) {
                const Uuid id = valueOf(runTask(scheduler, store.recordDictation(draft(d, n))));
                if (d >= days - 60 && n % 10 == 0) {
                    std::string fixed = draft(d, n).insertedText;
                    fixed.replace(0, fixed.find(' '), "sent");
                    (void)valueOf(runTask(scheduler, store.applyFinalText(id, fixed, noonToday())));
                }
            }
        }
    }
};

} // namespace quillotte::testing
