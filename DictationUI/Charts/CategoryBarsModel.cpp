/*
 * Turns app group shares into rows ready to draw, each with a name, a written count, a spoken
 * label and a length relative to the largest share. make runs the helpers over the shares in the
 * order given, while the two width functions turn a row's fraction into points when the bars are
 * drawn. Nothing is kept between calls.
 */
#include "DictationUI/Charts/CategoryBarsModel.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Insights/Support/Rounding.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

double CategoryBarsModel::maxShare(const std::vector<AppGroupShare>& shares) {
    if (shares.empty()) return 1;
    // Starts from the first share and not from the 1 used for an empty list, so shares that are
    // all 0 give 0, which make tests before it divides.
    double m = shares.front().share;
    for (const auto& s : shares) m = std::max(m, s.share);
    return m;
}

std::string_view CategoryBarsModel::name(const AppGroup& group) {
    const auto category = group.appCategory();
    if (!category) return "Other";
    switch (*category) {
    case AppCategory::aiPrompt: return "AI prompts";
    case AppCategory::workChat: return "Work messages";
    case AppCategory::personalChat: return "Personal messages";
    case AppCategory::email: return "Email";
    case AppCategory::prose: return "Documents";
    case AppCategory::codeAndTerminal: return "Code and terminal";
    }
    // Reached for a value outside the enumerators above. Without a default case a compiler can
    // warn when a new category has no name here.
    return "Other";
}

std::string CategoryBarsModel::percentText(double share) {
    if (!std::isfinite(share)) return {};
    // A share of 0.125 is 12.5 per cent and reads "13 %".
    return std::to_string(roundHalfAwayFromZero(share * 100)) + " %";
}

std::string CategoryBarsModel::countPhrase(std::int64_t count, std::string_view locale) {
    if (count == 1) return "1 dictation";
    return NumberFormat::grouped(count, locale) + " dictations";
}

std::string CategoryBarsModel::accessibilityLabel(const AppGroupShare& share, std::string_view locale) {
    std::string label(name(share.group));
    if (const std::string percent = percentText(share.share); !percent.empty()) label += ", " + percent;
    return label + ", " + countPhrase(share.dictationCount, locale);
}

double CategoryBarsModel::fillWidth(double regionWidth, double fraction, bool hasAppeared, bool reduceMotion) {
    const double target = hasAppeared || reduceMotion ? regionWidth * fraction : 0;
    // The stub also applies to small shares: a region of 200 at a fraction of 0.01 gives 2, which
    // is raised to 4.
    return std::max(target, shortestBar);
}

// With a region of 200 and a fraction of 0.5 the fill goes from 4 to 100: progress 0.5 gives 52,
// and an overshoot to 1.05 gives 104.8, which is not clamped.
double CategoryBarsModel::growingFillWidth(double regionWidth, double fraction, double progress) {
    const double from = fillWidth(regionWidth, fraction, false, false);
    const double to = fillWidth(regionWidth, fraction, true, false);
    return from + (to - from) * progress;
}

CategoryBarsModel CategoryBarsModel::make(const std::vector<AppGroupShare>& shares, std::string_view locale) {
    CategoryBarsModel model;
    const double largest = maxShare(shares);
    for (const auto& share : shares) {
        Row row;
        row.name = std::string(name(share.group));
        row.count = NumberFormat::grouped(share.dictationCount, locale);
        // Shares of 0.5 and 0.2 give fractions of 1 and 0.4, so the largest bar fills its region
        // whatever the shares add up to.
        row.fraction = largest > 0 && std::isfinite(share.share) ? share.share / largest : 0;
        row.accessibilityLabel = accessibilityLabel(share, locale);
        model.rows.push_back(std::move(row));
    }
    return model;
}

} // namespace quillotte
