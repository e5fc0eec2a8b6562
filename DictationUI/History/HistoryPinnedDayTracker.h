#pragma once

#include "DictationCore/Concurrency/Observable.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Which day's label is pinned over the top of the history list: the lowest
// day in list order whose heading has scrolled entirely above the list, as
// long as no heading sits within the band at the top. Heading frames and the
// list's top arrive continuously while the list scrolls; only `dayID` is
// observed, and it changes only when the answer does. Main thread.
class HistoryPinnedDayTracker {
public:
    static constexpr double bandHeight = 28;

    // The vertical extent of a heading, in the coordinates of the list's host
    // (y grows downward).
    struct Extent {
        double minY = 0;
        double maxY = 0;
        friend bool operator==(const Extent&, const Extent&) = default;
    };

    Observable<std::optional<std::string>> dayID;
    std::map<std::string, Extent> frames;
    double listTop = 0;

    const std::vector<std::string>& order() const { return order_; }
    // A new order empties the frames; the same order keeps them.
    void setOrder(std::vector<std::string> order);
    void recompute();

    // The rule, over frames relative to the list's top.
    static std::optional<std::string> pinnedDay(const std::vector<std::string>& order,
                                                const std::map<std::string, Extent>& frames, double band);

private:
    std::vector<std::string> order_;
};

} // namespace quillotte
