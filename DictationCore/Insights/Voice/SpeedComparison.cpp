/*
 * Relates a dictation speed to a typing baseline, once as a sentence and once as a fraction, with
 * no state between the two.
 */
#include "DictationCore/Insights/Voice/SpeedComparison.h"

#include "DictationCore/Insights/Support/NumberFormat.h"
#include "DictationCore/Insights/Support/Rounding.h"

#include <cmath>

namespace quillotte {

namespace SpeedComparison {

std::optional<std::string> sentence(std::optional<double> wordsPerMinute, std::int64_t typingBaseline,
                                    std::string_view locale) {
    // Written as a negated comparison so that a not-a-number speed is rejected too.
    if (!wordsPerMinute || typingBaseline < 1 || !(*wordsPerMinute > 0)) return std::nullopt;
    const double ratio = *wordsPerMinute / static_cast<double>(typingBaseline);
    if (ratio < 0.8) return std::string("Slower than your typing speed.");
    if (ratio < 1.2) return std::string("About your typing speed.");
    // Doubling, rounding and halving gives steps of 0.5: 64 against 40 is 1.6, then 3.2, 3 and
    // finally 1.5.
    const double half = static_cast<double>(roundHalfAwayFromZero(ratio * 2)) / 2;
    return NumberFormat::upToOneFractionDigit(half, locale) + " times your typing speed.";
}

double fraction(std::optional<double> wordsPerMinute, double typingBaseline) {
    if (!wordsPerMinute || !(typingBaseline > 0)) return 0;
    const double ratio = *wordsPerMinute / typingBaseline;
    // Not-a-number has to be caught here, because it would pass both range comparisons and be
    // returned.
    if (std::isnan(ratio) || ratio < 0) return 0;
    return ratio > 1 ? 1 : ratio;
}

} // namespace SpeedComparison

} // namespace quillotte
