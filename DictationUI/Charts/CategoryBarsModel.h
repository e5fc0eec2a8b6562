#pragma once

#include "DictationCore/Insights/Apps/AppGroupShare.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// What the category bars show, decided without a display: one row per share
// in the order given, each bar as long relative to the largest share.
struct CategoryBarsModel {
    static constexpr double rowSpacing = 10;
    static constexpr double itemSpacing = 10;
    static constexpr double stackedSpacing = 4;
    static constexpr double countWidth = 44;
    static constexpr double barHeight = 10;
    static constexpr double shortestBar = 4;
    static constexpr double textSize = 13;

    struct Row {
        std::string name;
        std::string count;
        // The share over the largest share; 0 when that is not above 0.
        double fraction = 0;
        std::string accessibilityLabel;
        friend bool operator==(const Row&, const Row&) = default;
    };

    std::vector<Row> rows;

    // `locale` writes the counts ("1,234" in English).
    static CategoryBarsModel make(const std::vector<AppGroupShare>& shares, std::string_view locale);

    // The greatest share, or 1 for no shares.
    static double maxShare(const std::vector<AppGroupShare>& shares);
    static std::string_view name(const AppGroup& group);
    // "42 %", halves away from zero; none for a share that is not a finite number.
    static std::string percentText(double share);
    // "1 dictation", "12 dictations" (the count in the locale's format).
    static std::string countPhrase(std::int64_t count, std::string_view locale);
    // Name, percentage and count phrase joined by a comma and a space
    // (the percentage is left out for a share that is not a number).
    static std::string accessibilityLabel(const AppGroupShare& share, std::string_view locale);
    // The fill's width: the region's width times the fraction once the bars
    // have grown (or at once under Reduce Motion), at least 4 points.
    static double fillWidth(double regionWidth, double fraction, bool hasAppeared, bool reduceMotion);
    // The fill's width while it grows: the spring moves the width itself,
    // from the stub to the full fill, so `progress` (the spring's, 0 to 1,
    // a little past 1 when it overshoots) of the way between the two.
    static double growingFillWidth(double regionWidth, double fraction, double progress);
};

} // namespace quillotte
