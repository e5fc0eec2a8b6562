/*
 * Keeps a list order and the heading frames, and publishes through `dayID` the heading to pin
 * whenever the order changes or recompute() is called.
 */
#include "DictationUI/History/HistoryPinnedDayTracker.h"

namespace quillotte {

void HistoryPinnedDayTracker::setOrder(std::vector<std::string> order) {
    if (order == order_) return;
    order_ = std::move(order);
    // Emptied before recompute(), so frames measured under the old order cannot pick a day; until
    // new ones arrive the answer is none.
    frames.clear();
    recompute();
}

void HistoryPinnedDayTracker::recompute() {
    std::map<std::string, Extent> relative;
    for (const auto& [key, extent] : frames) relative[key] = {extent.minY - listTop, extent.maxY - listTop};
    dayID.set(pinnedDay(order_, relative, bandHeight));
}

std::optional<std::string> HistoryPinnedDayTracker::pinnedDay(const std::vector<std::string>& order,
                                                              const std::map<std::string, Extent>& frames,
                                                              double band) {
    // With a band of 28, a heading from -10 to 18 blocks pinning, while one ending exactly at 0
    // does not.
    for (const auto& [key, extent] : frames)
        if (extent.maxY > 0 && extent.minY < band) return std::nullopt;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const auto found = frames.find(*it);
        if (found != frames.end() && found->second.maxY <= 0) return *it;
    }
    return std::nullopt;
}

} // namespace quillotte
