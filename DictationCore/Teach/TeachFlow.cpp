/*
 * Moves one page value and a current level through the course: introduction, path or map, session,
 * level moment, level card, next session. The plain setters replace whatever page is up, while the
 * exits from map, moment and card test the page first. Levels passed in are stored as given; the
 * moves off a card cap the next one at 60.
 */
#include "DictationCore/Teach/TeachFlow.h"

#include <algorithm>

namespace quillotte {

void TeachFlow::open() { page = hasSeenIntro ? TeachPage::path() : TeachPage::intro(); }

// The level is stored even when the introduction comes up, so it is still current once finishIntro
// leads to the path.
void TeachFlow::open(std::int64_t level) {
    currentLevel = level;
    open();
}

void TeachFlow::finishIntro() {
    hasSeenIntro = true;
    page = TeachPage::path();
}

void TeachFlow::showPath() { page = TeachPage::path(); }

void TeachFlow::showMap() { page = TeachPage::map(); }

void TeachFlow::closeMap() {
    if (page.is<TeachPage::Map>()) page = TeachPage::front();
}

void TeachFlow::showExplanation() { page = TeachPage::explanation(); }

void TeachFlow::startLevel(std::int64_t level) {
    currentLevel = level;
    page = TeachPage::session();
}

void TeachFlow::closeSession(bool toPath) { page = toPath ? TeachPage::path() : TeachPage::front(); }

void TeachFlow::finishLevel(std::int64_t level) {
    currentLevel = level;
    page = TeachPage::levelMoment(level);
}

void TeachFlow::finishMoment() {
    const auto* moment = page.getIf<TeachPage::LevelMoment>();
    if (!moment) return;
    page = moment->level < 60 ? TeachPage::levelCard(moment->level) : TeachPage::allDoneSplash();
}

void TeachFlow::continueFromCard() {
    const auto* card = page.getIf<TeachPage::LevelCard>();
    if (!card) return;
    // The level is read before page is assigned, because card points into the variant that
    // assignment replaces. Card 12 makes 13 current, card 60 stays at 60.
    currentLevel = std::min<std::int64_t>(card->level + 1, 60);
    page = TeachPage::session();
}

void TeachFlow::pathFromCard() {
    const auto* card = page.getIf<TeachPage::LevelCard>();
    if (!card) return;
    currentLevel = std::min<std::int64_t>(card->level + 1, 60);
    page = TeachPage::path();
}

} // namespace quillotte
