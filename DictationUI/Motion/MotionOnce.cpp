/*
 * Remembers played ids in one process-wide set; shouldPlay only asks, so a motion stays due until
 * markPlayed is called with its id.
 */
#include "DictationUI/Motion/MotionOnce.h"

#include <set>

namespace quillotte::MotionOnce {

namespace {
std::set<std::string, std::less<>>& played() {
    static std::set<std::string, std::less<>> ids;
    return ids;
}
} // namespace

bool shouldPlay(std::string_view id, bool reduceMotion) { return !reduceMotion && !hasPlayed(id); }

bool hasPlayed(std::string_view id) { return played().find(id) != played().end(); }

void markPlayed(std::string_view id) { played().emplace(id); }

void reset() { played().clear(); }

} // namespace quillotte::MotionOnce
