#pragma once

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Facts/WeekStripDay.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The week ring strip's rules, without a display: what each day's ring
// draws and how its letter is set.
struct WeekRingStripModel {
    enum class FutureStyle { dashedRing, faintDot };
    enum class RingKind { dashedFuture, faintDot, restDay, progress };

    static constexpr double cellSpacing = 6;
    static constexpr double letterSize = 11;
    static constexpr double futureOpacity = 0.55;

    struct Ring {
        RingKind kind = RingKind::progress;
        double lineWidth = 3;
        // Drawn and left out, in points; empty for a solid stroke.
        std::array<double, 2> dash{0, 0};
        bool isDashed = false;
        // The arc's end (progress rings): the trim of the circle from 0.
        double arcEnd = 0;
        bool showsCheckmark = false;
        double checkmarkSize = 0;
        // The diameter of the faint dot.
        double dotDiameter = 0;
        // Ring and letter together.
        double opacity = 1;
        friend bool operator==(const Ring&, const Ring&) = default;
    };

    // The ring of a day. The arc shows the day's fraction when the strip has
    // drawn, when there is no once key, under Reduce Motion or when the key
    // has played; 0 before that.
    static Ring ring(const WeekStripDay& day, double ringSize, FutureStyle futureStyle, bool hasDrawn,
                     bool hasOnceKey, bool onceKeyPlayed, bool reduceMotion);

    struct Letter {
        std::string text;
        bool bold = false;
        // Of the primary colour.
        double opacity = 1;
        friend bool operator==(const Letter&, const Letter&) = default;
    };
    static Letter letter(const WeekStripDay& day, bool increaseContrast, const Calendar& calendar,
                         std::string_view locale);

    // The narrow weekday name of the day ("M"), empty when the day has no date.
    static std::string weekdayLetter(const DayKey& day, const Calendar& calendar, std::string_view locale);
    // min(i × 0.03, 0.36) seconds, 0 for a negative position.
    static double drawInDelay(int position);
};

} // namespace quillotte
